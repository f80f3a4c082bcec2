#pragma once
#include "engine/core/Component.h"

// The boot scene's title card: shows for a moment, then opens the main menu.
class SplashScreen : public engine::Component {
public:
    float duration = 1.5f;
    std::string nextScene = "MainMenu";
    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
};
