#pragma once
#include <string>

#include "engine/scene/Fields.h"

// The name under which a scene is loaded.
struct SceneReference {
    std::string sceneName;
    void Fields(engine::FieldVisitor& v) { v.Field("sceneName", sceneName); }
};
