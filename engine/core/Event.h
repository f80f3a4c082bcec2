#pragma once
#include <algorithm>
#include <array>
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
        // A short list is copied onto the stack, a long one into storage kept for the next
        // raise (a raise from inside a handler takes its own). A handler may end the event
        // itself: the rest of the list is still called, and the raises under way hear of the
        // end through the chain of their flags, touching nothing of it after.
        Raising raising(raising_);
        const size_t n = subs_.size();
        std::array<std::shared_ptr<Sub>, kShortList> shortList;
        std::vector<std::shared_ptr<Sub>> longList;
        if (n > kShortList) {
            if (!raising.outer) longList = std::move(spare_);
            longList.assign(subs_.begin(), subs_.end());
        } else {
            std::copy(subs_.begin(), subs_.end(), shortList.begin());
        }
        for (size_t i = 0; i < n; ++i) {
            Sub& sub = *(n > kShortList ? longList[i] : shortList[i]);
            if (sub.owned && sub.owner.expired()) continue;
            sub.fn(args...);
        }
        if (raising.gone) return;
        if (n > kShortList && !raising.outer) {
            longList.clear();
            spare_ = std::move(longList);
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
        // An event that is seldom raised (a setting changed, the window's focus) would keep the
        // subscription of every component that ever listened; dropping the dead ones each time
        // the list has doubled bounds it by the listeners alive at once.
        if (subs_.size() >= pruneAt_) Prune();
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
        pruneAt_ = std::max(2 * kShortList, 2 * subs_.size());
    }

    // A copy of an event is a different event: it never shares the original's token.
    static constexpr size_t kShortList = 4;
    // One per raise under way, innermost on top: the event's end marks them all gone.
    struct RaiseChain;
    struct Raising {
        explicit Raising(RaiseChain& c) : chain(c), outer(c.top) { c.top = this; }
        ~Raising() {
            if (!gone) chain.top = outer;
        }
        RaiseChain& chain;
        Raising* outer;
        bool gone = false;
    };
    struct RaiseChain {
        Raising* top = nullptr;
        RaiseChain() = default;
        RaiseChain(const RaiseChain&) {}
        RaiseChain& operator=(const RaiseChain&) { return *this; }
        ~RaiseChain() {
            for (Raising* r = top; r; r = r->outer) r->gone = true;
        }
    };
    struct Life {
        std::shared_ptr<char> token;
        Life() = default;
        Life(const Life&) {}
        Life& operator=(const Life&) { return *this; }
    };

    std::vector<std::shared_ptr<Sub>> subs_;
    std::vector<std::shared_ptr<Sub>> spare_;  // empty; its storage serves the next raise
    SubscriptionId lastId_ = 0;
    size_t pruneAt_ = 2 * kShortList;
    Life life_;
    RaiseChain raising_;
};

}  // namespace engine
