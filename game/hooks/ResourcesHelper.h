#pragma once
#include <vector>

#include "engine/core/Runtime.h"

class ResourcesHelper {
public:
    // Every T on objects of the loaded scenes, inactive ones included, in the runtime's order.
    template <class T>
    static std::vector<T*> GetComponentsInCurScene() {
        return engine::Rt().FindObjectsOfType<T>(true);
    }
};
