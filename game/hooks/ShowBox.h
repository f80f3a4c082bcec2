#pragma once
#include "engine/core/Component.h"

// Asks for the box advert whenever its object is switched on.
class ShowBox : public engine::Component {
protected:
    void OnEnable() override;
};
