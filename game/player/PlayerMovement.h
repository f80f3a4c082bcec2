#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"

// Turns input into first-person motion: smoothed look (yaw turns the body, pitch tilts the
// camera), walking and running with gravity and a push down slopes, and easing the camera back
// after close-ups. The player's states call it; it has no frame update of its own.
class PlayerMovement : public engine::Component {
public:
    float mouseSensitivity = 3.5f;
    float padSensitivity = 3.5f;  // the right stick's, saved apart from the mouse's
    float mouseSmoothTime = 0.03f;
    engine::Handle<engine::Transform> playerCamera;
    float runSpeed = 10;
    float walkSpeed = 6;
    float runBuildUpSpeed = 5;
    float moveSmoothTime = 20;
    float slopeForce = 3;
    float slopeRayLength = 1.5f;
    float gravity = -13;
    float jumpMultiplier = 0;
    engine::KeyCode jumpKey = engine::KeyCode::None;
    engine::KeyCode runKey = engine::KeyCode::None;
    std::string runTouchButton;  // the phone's way to run: held like the run key; none set, none shown
    std::string moveTouchStick;  // the phone's way to walk: tilted, it counts as walking input like the keys
    bool isJumping = false;
    float movementSpeed = 6;
    float cameraPitch = 0;
    float velocityY = 0;
    glm::vec2 currentDir{0};
    glm::vec2 currentDirVelocity{0};
    glm::vec2 currentMouseDelta{0};
    glm::vec2 currentMouseDeltaVelocity{0};
    engine::Handle<engine::CharacterController> controller;
    glm::vec3 currentMovementVelocity{0};
    bool mouseLook = true;

    bool invertLook = false;

    // The saved look settings replace the designer's values; they follow every change.
    void OnSensitivityChange();
    void SetMouseLook(bool value, bool withAdjustment);
    bool AnyInput() const;
    glm::vec3 CurrentMovementVelocity() const { return currentMovementVelocity; }
    static float DampenedMovement(float value);
    void UpdateMouseLook();
    void UpdateMovement();
    // Forgets the walk in progress, so the next walk starts from standing instead of lurching on.
    void StopWalking();
    engine::Sequence ResetCameraPosition();
    engine::Sequence LerpCameraToCloseup(glm::vec3 startPos, glm::quat startRot, glm::vec3 endPos, glm::quat endRot);

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Start() override;

private:
    bool OnSlope() const;
    bool RunHeld() const;
    void SetMovementSpeed();
    void KeyField(engine::FieldVisitor& v, std::string_view name, engine::KeyCode& key);

    std::vector<std::string> unknownKeys_;
};
