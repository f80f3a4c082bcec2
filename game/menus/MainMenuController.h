#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/Light.h"
#include "engine/ui/Widgets.h"

// The main menu: new game, continue (only with a saved level) and quit, under a flickering light.
// Once a choice has started a scene change the buttons take no more clicks.
class MainMenuController : public engine::Component {
public:
    engine::Handle<engine::Button> continueButton;
    engine::Handle<engine::AudioSource> songMenu;
    engine::Handle<engine::Light> lightSource;

    void Continue();
    void NewGame();
    void Quit();

    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionList& a) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Sequence Flicker();
    void HoldButtons();

    std::vector<engine::Handle<engine::Button>> heldButtons_;
};
