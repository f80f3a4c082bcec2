#pragma once
#include "engine/core/Component.h"

// Shown after the player is killed: a tap reloads the saved level.
class RestartController : public engine::Component {
public:
    void Restart();
    void Actions(engine::ActionList& a) override;

protected:
    void Update() override;

private:
    bool tapped_ = false;
};
