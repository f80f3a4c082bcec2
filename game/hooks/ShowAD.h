#pragma once
#include "engine/core/Component.h"

// Asks for the white advert whenever its object is switched on.
class ShowAD : public engine::Component {
protected:
    void OnEnable() override;
};
