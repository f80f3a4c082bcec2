#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/menus/ButtonSoundController.h"

// A menu button's caption: coloured for its button's state, with hover and click sounds. It
// lights up, with its button's plate, while its button is the one the player is on, by
// pointer, pad or keys alike.
class MenuButtonText : public engine::Component {
public:
    glm::vec4 defaultColor{0.91f, 0.88f, 0.82f, 1};
    glm::vec4 highlightColor{1, 0.85f, 0.4f, 1};
    glm::vec4 disabledColor{0.45f, 0.42f, 0.4f, 1};
    engine::Handle<engine::Label> text;
    engine::Handle<ButtonSoundController> buttonSoundController;
    engine::Handle<engine::Button> associatedButton;

    void ResetButton();

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    void OnClick();
    static void PlaySound(engine::AudioSource* sound);
    enum class Look { Default, Lit, Disabled };
    Look look_ = Look::Default;
    void Show(Look look);
    engine::Handle<engine::Image> plate_;
    glm::vec4 plateColor_{0};
};
