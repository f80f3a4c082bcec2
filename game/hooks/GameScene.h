#pragma once
#include "engine/core/Component.h"

// On its first frame: hides the kit's loading panel, then turns off the kit's on-screen log.
class GameScene : public engine::Component {
protected:
    void Start() override;
};
