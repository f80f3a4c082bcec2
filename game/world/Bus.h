/*
 * Announces boarding through an event and, while driving, shifts the bus by small random steps.
 */
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/Interaction.h"

// The bus: getting on it ends the walk; while it drives it sways a little.
class Bus : public engine::Component, public IInteractable {
public:
    // Bounds of one frame's random step, before the sine scales it: a draw of 0.00008 at a sine of
    // 0.5 shifts the bus 0.00004 along its right and as much along its up.
    static constexpr float kMinSway = 0.00005f;
    static constexpr float kMaxSway = 0.00009f;

    engine::Event<> OnPlayerEnteredBus;
    engine::Handle<engine::AudioSource> sfxIdle;
    // At 6 a full swing takes 2π / 6, about 1.05 seconds.
    float swaySpeed = 6;  // radians per second of game time
    bool isDriving = false;

    void StartBus() { isDriving = true; }
    void StopBus() { isDriving = false; }

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject* interacter) override;
    InteractPrompt GetInteractionPrompt() override { return InteractPrompt("进入巴士", true); }
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool) override {}

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    void SimulateDrivingOnBus();
};
