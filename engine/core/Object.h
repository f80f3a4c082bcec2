#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a weak handle can point at. The life token dies when the runtime really
// destroys the object (end of frame), so every handle then reads none.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<void> weakToken() const { return token_; }
    bool alive() const { return token_ != nullptr; }
    int64_t GetInstanceID() const { return id_; }

protected:
    void KillToken() { token_.reset(); }
    friend class Runtime;

private:
    std::shared_ptr<char> token_;
    int64_t id_;
};

// A non-owning reference that reads as none once its target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) { reset(other.get()); }

    void reset(T* p = nullptr) {
        ptr_ = p;
        token_.reset();
        if (p) {
            const Object* o = nullptr;
            if constexpr (std::is_base_of_v<Object, T>) o = p;
            else o = dynamic_cast<const Object*>(p);
            if (o && o->alive()) token_ = o->weakToken();
            else ptr_ = nullptr;
        }
    }
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace engine
