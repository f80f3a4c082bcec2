#pragma once
#include "engine/core/Component.h"

// The credits: finishing the game erases the saved progress.
class CreditsController : public engine::Component {
public:
    void OnClick_MainMenu();
    void OnClick_Restart();
    void Actions(engine::ActionList& a) override;

protected:
    void Start() override;
};
