#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// Plays named states of its controller, one current state per layer, in game time × speed.
// A skinned model on the same object takes the pose of the clip named as each state, fading
// from the previous state's clip as the controller says.
class Animator : public Component {
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;

    // Plays a state from its start on the layer that holds it. False when no layer has it.
    bool Play(const std::string& state);
    bool HasState(const std::string& state) const;
    std::string currentState(int layer = 0) const;
    float currentStateLength(int layer = 0) const;
    float currentStateTime(int layer = 0) const;
    float normalizedTime(int layer = 0) const;

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct LayerState {
        int state = -1;
        float time = 0;
        int from = -1;  // the state the pose is fading out of, or none
        float fromTime = 0, fade = 0, fadeLength = 0;
    };
    void Init();
    const AnimState* StateOf(int layer) const;
    void Apply(int layer);
    void PoseModels(int layer);
    float StateTime(int state, float time, float dt) const;
    std::vector<LayerState> layers_;
};

// For a component's Validate: the states it plays, named once, must be states of its animator's
// controller, so a misspelt state fails the scene check instead of warning in play.
void CheckPlayedStates(const Animator* animator, std::initializer_list<std::string_view> states,
                       std::vector<std::string>& errors);

}  // namespace engine
