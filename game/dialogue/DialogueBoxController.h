#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Widgets.h"

// The scene's one dialogue box: types each line out, waits for the player, and tells everyone
// when a conversation ends.
class DialogueBoxController : public engine::Component {
public:
    static inline engine::Handle<DialogueBoxController> instance;
    // Class-wide: one list for every box, outliving scenes.
    static inline engine::Event<> OnDialogueStarted;
    static inline engine::Event<> OnDialogueEnded;

    engine::Handle<engine::Label> dialogueText;
    engine::Handle<engine::Label> nameText;
    engine::Handle<engine::Canvas> dialogueBox;
    engine::Handle<engine::GameObject> speakerCameraHolder;
    const float charactersPerSecond = 20;
    bool skipLineTriggered = false;
    bool allowSkip = true;
    bool dialogueTypedOut = false;

    void ShowDialogueBox();
    void HideDialogueBox();
    void StartDialogue(const std::vector<std::string>& dialogue, int startPosition, const std::string& name,
                       engine::Transform* position);
    void SkipLine();
    void SetSkipAllowance(bool value) { allowSkip = value; }
    void PointCameraAt(engine::Transform* target);

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    void ApplyTextSize();
    float textFontSize = 0, nameFontSize = 0;  // as designed, before the player's subtitle size
    engine::Sequence RunDialogue(std::vector<std::string> dialogue, int startPosition);
    engine::Sequence TypeTextUncapped(std::string source);
};
