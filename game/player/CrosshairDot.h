#pragma once
#include "engine/core/Component.h"

// A small dot at the centre of the view, for players who want to see where they aim. Shown
// while the crosshair setting is on.
class CrosshairDot : public engine::Component {
protected:
    void Awake() override;

private:
    void Follow();
};
