#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using SubscriptionId = uint64_t;

// Multicast callback list. A raise walks the list as it was when the raise began, because
// handlers unsubscribe themselves and arm others while being called. A subscription owned by an
// Object is dropped once that object is destroyed.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    SubscriptionId Subscribe(Fn fn) { return Add(std::move(fn), nullptr, {}); }

    // Bound to the owner's lifetime.
    SubscriptionId Subscribe(const Object* owner, Fn fn) { return Add(std::move(fn), owner, {}); }

    // Member handler: identity is (object, method), so the same handler can be removed again.
    template <class C>
    SubscriptionId Subscribe(C* obj, void (C::*method)(Args...)) {
        return Add([obj, method](Args... a) { (obj->*method)(a...); }, AsObject(obj), Key(obj, method));
    }

    template <class C>
    void Unsubscribe(C* obj, void (C::*method)(Args...)) {
        auto key = Key(obj, method);
        auto it = std::find_if(subs_.begin(), subs_.end(), [&](const auto& s) { return s->key == key; });
        if (it != subs_.end()) subs_.erase(it);
    }

    void Unsubscribe(SubscriptionId id) {
        auto it = std::find_if(subs_.begin(), subs_.end(), [&](const auto& s) { return s->id == id; });
        if (it != subs_.end()) subs_.erase(it);
    }

    void Clear() { subs_.clear(); }

    bool HasSubscribers() {
        Prune();
        return !subs_.empty();
    }
    size_t Count() {
        Prune();
        return subs_.size();
    }

    void Raise(Args... args) {
        Prune();
        if (subs_.empty()) return;
        auto snapshot = subs_;
        for (auto& s : snapshot) {
            if (s->owned && s->owner.expired()) continue;
            s->fn(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

    // Lets a waiter that may outlive this event (it dies with its component) tell it is gone.
    std::weak_ptr<void> LifeToken() {
        if (!life_.token) life_.token = std::make_shared<char>();
        return life_.token;
    }

private:
    struct MethodKey {
        const void* obj = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        bool operator==(const MethodKey& o) const {
            return obj && obj == o.obj && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Sub {
        SubscriptionId id;
        Fn fn;
        bool owned;
        std::weak_ptr<void> owner;
        MethodKey key;
    };

    template <class C, class M>
    static MethodKey Key(C* obj, M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey::method));
        MethodKey k;
        k.obj = obj;
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }
    template <class C>
    static const Object* AsObject(C* obj) {
        if constexpr (std::is_base_of_v<Object, C>) return obj;
        else if constexpr (std::is_polymorphic_v<C>) return dynamic_cast<const Object*>(obj);
        else return nullptr;
    }

    SubscriptionId Add(Fn fn, const Object* owner, MethodKey key) {
        auto s = std::make_shared<Sub>();
        s->id = ++lastId_;
        s->fn = std::move(fn);
        s->owned = owner != nullptr;
        if (owner) s->owner = owner->weakToken();
        s->key = key;
        subs_.push_back(std::move(s));
        return lastId_;
    }
    void Prune() {
        std::erase_if(subs_, [](const auto& s) { return s->owned && s->owner.expired(); });
    }

    // A copy of an event is a different event: it never shares the original's token.
    struct Life {
        std::shared_ptr<char> token;
        Life() = default;
        Life(const Life&) {}
        Life& operator=(const Life&) { return *this; }
    };

    std::vector<std::shared_ptr<Sub>> subs_;
    SubscriptionId lastId_ = 0;
    Life life_;
};

}  // namespace engine
