#pragma once
#include "engine/core/Component.h"

// Asks for the black advert whenever its object is switched on.
class ShowBlackAd : public engine::Component {
protected:
    void OnEnable() override;
};
