/*
 * Plays a conversation as one running sequence. StartDialogue shows the box, places the close-up
 * camera and starts RunDialogue, which has each line typed and then waits on a flag that SkipLine
 * sets. The started and ended events are static, so listeners need no box to subscribe. Text sizes
 * follow the subtitle setting.
 */
#include "game/dialogue/DialogueBoxController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(DialogueBoxController);

using engine::Rt;

namespace {
// Splits UTF-8 text into whole characters, so typing never shows half of one.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte gives the length: 0xE4 shifted right by 4 is 0xE, so three bytes. A byte
        // that fits no pattern counts as one character, which keeps the loop moving.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // Text cut off in mid-character ends with a shorter piece.
        if (i + len > text.size()) len = text.size() - i;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}
}  // namespace

void DialogueBoxController::Fields(engine::FieldVisitor& v) {
    v.Field("dialogueText", dialogueText);
    v.Field("nameText", nameText);
    v.Field("dialogueBox", dialogueBox);
    v.Field("speakerCameraHolder", speakerCameraHolder);
    v.Field("allowSkip", allowSkip);
}

void DialogueBoxController::Awake() {
    if (instance && instance.get() != this) {
        Rt().Destroy(this);
        return;
    }
    instance = this;
    // The designed sizes must be kept before the first scaling. Each change scales from them, so a
    // size of 30 at scale 1.5 gives 45, and back at 1 gives 30 again.
    if (dialogueText) textFontSize = dialogueText->fontSize;
    if (nameText) nameFontSize = nameText->fontSize;
    ApplyTextSize();
    GameSettings::OnChanged.Subscribe(this, &DialogueBoxController::ApplyTextSize);
}

void DialogueBoxController::ApplyTextSize() {
    float scale = GameSettings::Get(GameSettings::subtitleSize);
    if (dialogueText) dialogueText->fontSize = textFontSize * scale;
    if (nameText) nameText->fontSize = nameFontSize * scale;
}

void DialogueBoxController::ShowDialogueBox() {
    if (dialogueBox) dialogueBox->gameObject()->SetActive(true);
    if (speakerCameraHolder) speakerCameraHolder->SetActive(true);
    Rt().adKit().ShowBlackAd();
}

void DialogueBoxController::HideDialogueBox() {
    if (dialogueBox) dialogueBox->gameObject()->SetActive(false);
    if (speakerCameraHolder) speakerCameraHolder->SetActive(false);
}

void DialogueBoxController::StartDialogue(const std::vector<std::string>& dialogue, int startPosition,
                                          const std::string& name, engine::Transform* position) {
    if (nameText) nameText->text = name;
    ShowDialogueBox();
    PointCameraAt(position);
    // Ends a conversation still under way, so two never type into the same label.
    StopAllSequences();
    StartSequence(RunDialogue(dialogue, startPosition));
}

void DialogueBoxController::SkipLine() {
    // A press while the line is still being typed is dropped, not remembered for later.
    if (!allowSkip || !dialogueTypedOut) return;
    engine::Log::Info("Skipping dialogue line");
    skipLineTriggered = true;
}

void DialogueBoxController::PointCameraAt(engine::Transform* target) {
    if (!target || !speakerCameraHolder) return;
    speakerCameraHolder->transform()->setPosition(target->position());
    speakerCameraHolder->transform()->setRotation(target->rotation());
}

// Takes the lines by value, because the sequence runs on after the caller's vector may be gone.
engine::Sequence DialogueBoxController::RunDialogue(std::vector<std::string> dialogue, int startPosition) {
    skipLineTriggered = false;
    OnDialogueStarted.Raise();
    // A negative start counts as 0. A start past the end says no line, yet both events are still
    // raised.
    for (int i = std::max(startPosition, 0); i < static_cast<int>(dialogue.size()); ++i) {
        dialogueTypedOut = false;
        co_await TypeTextUncapped(dialogue[static_cast<size_t>(i)]);
        co_await engine::Wait(0.5);
        dialogueTypedOut = true;
        while (!skipLineTriggered) co_await engine::NextFrame();
        skipLineTriggered = false;
    }
    OnDialogueEnded.Raise();
    HideDialogueBox();
}

engine::Sequence DialogueBoxController::TypeTextUncapped(std::string source) {
    // The timer carries over between frames, so the average speed holds at any frame rate.
    float timer = 0;
    // Typed in the player's language, over the time the written line takes, so a translation
    // keeps the story's pace.
    std::vector<std::string> chars = Characters(Rt().strings.Translate(source));
    size_t sourceLength = std::max<size_t>(Characters(source).size(), 1);
    // Seconds per shown character. A 40-character line translated into 20 gives 40 / (20 * 20) =
    // 0.1, so it still takes 2 seconds.
    const float interval = static_cast<float>(sourceLength) / (charactersPerSecond * static_cast<float>(std::max<size_t>(chars.size(), 1)));
    std::string buffer;
    size_t i = 0;
    while (i < chars.size()) {
        float frameTime = Rt().time.deltaTime;
        // Types as many characters as fit in this frame. With an interval of 0.05 and a frame of
        // 0.1, two are added before the timer reaches 0.1 and the loop waits for the next frame.
        if (timer < frameTime) {
            buffer += chars[i];
            if (dialogueText) dialogueText->text = buffer;
            timer += interval;
            ++i;
        } else {
            timer -= frameTime;
            co_await engine::NextFrame();
        }
    }
}
