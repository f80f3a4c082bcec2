#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"

// Switches a lamp: its light and the glowing fitting kept as children of the light's object,
// so a burst tube or a dead bulb does not go on shining in the dark.
inline void SwitchLight(engine::Light& light, bool on) {
    light.setEnabled(on);
    for (engine::Transform* child : light.transform()->children()) child->gameObject()->SetActive(on);
}
