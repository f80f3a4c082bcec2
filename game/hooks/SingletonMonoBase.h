/*
 * Gives a component type one shared instance that survives scene loads. Instance() looks for an
 * existing object before making one, while Awake lets a placed component claim the slot or
 * destroys its object as a duplicate.
 */
#pragma once
#include <mutex>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/Fields.h"

// A component type with one persistent instance, found or made on first use.
template <class T>
class SingletonMonoBase : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard<std::mutex> guard(lock_);
        if (!instance_) {
            T* found = engine::Rt().template FindObjectOfType<T>();
            if (!found) found = engine::Rt().CreateObject(engine::DemangledTypeName(typeid(T)))->template AddComponent<T>();
            instance_ = found;
            engine::Rt().DontDestroyOnLoad(found->gameObject());
        }
        return instance_.get();
    }

protected:
    // Takes no lock: the mutex is not recursive, and Instance() holds it while adding the
    // component.
    void Awake() override {
        if (!instance_) {
            instance_ = static_cast<T*>(this);
            engine::Rt().DontDestroyOnLoad(gameObject());
        } else if (instance_.get() != static_cast<T*>(this)) {
            engine::Rt().Destroy(gameObject());
        }
    }

private:
    static inline engine::Handle<T> instance_;
    static inline std::mutex lock_;
};
