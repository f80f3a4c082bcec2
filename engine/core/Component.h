#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ComponentClass.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class FieldVisitor;

// Named operations a component offers to data (a button's click binding).
class ActionList {
public:
    void Add(std::string_view name, std::function<void()> fn) { items_.emplace_back(std::string(name), std::move(fn)); }
    std::function<void()> Find(std::string_view name) const {
        for (auto& [n, f] : items_)
            if (n == name) return f;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, std::function<void()>>> items_;
};

class Component;
// dynamic_cast<T*>(c), answered from the class's record after the first time.
template <class T>
T* ComponentCast(Component* c);

// Base of every behaviour attached to a scene object. The runtime calls the lifecycle hooks
// in the order written in docs/frame-order.md.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Timed sequences owned by this component. Refused (with a warning) on an inactive object.
    bool StartSequence(Sequence sequence);
    void StopAllSequences();

    // The class name it was registered under (or the C++ type name when unregistered).
    std::string TypeName() const;

    // Designer-set fields, visited for loading and checking scene files.
    virtual void Fields(FieldVisitor&) {}

    // Operations a scene file may bind to (button clicks).
    virtual void Actions(ActionList&) {}
    // Checks after the designer's fields are set; problems make the scene file refused.
    virtual void Validate(std::vector<std::string>& /*errors*/) const {}

    // Animation tracks write named values onto components of the animated object.
    virtual bool SetAnimatedFloat(std::string_view /*property*/, float /*value*/) { return false; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // Overrides do not call these: the base versions only note that the class has no such hook,
    // so the frame stops offering it to any object of the class.
    virtual void Update() { Class().frameHooks &= ~kUpdateHook; }
    virtual void FixedUpdate() { Class().frameHooks &= ~kFixedHook; }
    virtual void LateUpdate() { Class().frameHooks &= ~kLateHook; }
    virtual void OnDestroy() {}
    // Overrides do not call these: the base versions only note that the type has no such hook,
    // so the trigger pass stops offering it.
    virtual void OnTriggerEnter(Collider*) { triggerHooks_ &= ~kEnterHook; }
    virtual void OnTriggerStay(Collider*) { triggerHooks_ &= ~kStayHook; }
    virtual void OnTriggerExit(Collider*) { triggerHooks_ &= ~kExitHook; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class TriggerDispatch;
    friend class InstanceRegistry;
    template <class T>
    friend T* ComponentCast(Component* c);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyMarked_ = false;
    static constexpr unsigned char kEnterHook = 1, kStayHook = 2, kExitHook = 4;
    unsigned char triggerHooks_ = kEnterHook | kStayHook | kExitHook;  // may have these
    static constexpr unsigned char kUpdateHook = 1, kFixedHook = 2, kLateHook = 4;
    // Where the runtime's instance registry keeps it: its place among all components and among
    // those the frame calls, and per listed type its place in that type's live and enabled lists.
    static constexpr size_t kNoSlot = SIZE_MAX;
    struct Filing {
        uint32_t list, live, enabled;
    };
    size_t slot_ = kNoSlot;
    size_t tickSlot_ = kNoSlot;
    std::vector<Filing> filings_;
    // Its class's record; looked up again whenever the class in force differs (while an object
    // is being torn down it is a base class for a moment).
    detail::ComponentClass& Class() {
        const std::type_info& type = typeid(*this);
        if (!class_ || class_->type != &type) class_ = &detail::ClassOf(type);
        return *class_;
    }
    detail::ComponentClass* class_ = nullptr;
};

template <class T>
T* ComponentCast(Component* c) {
    using detail::ComponentClass;
    const size_t id = detail::CastTypeId<T>();
    if (id >= ComponentClass::kCachedTypes) return dynamic_cast<T*>(c);
    std::int32_t& offset = c->Class().offsets[id];
    if (offset == ComponentClass::kUntested) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? static_cast<std::int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c))
                   : ComponentClass::kNotA;
        return t;
    }
    return offset == ComponentClass::kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace engine

// Template members are defined after GameObject.
#include "engine/core/GameObject.h"
