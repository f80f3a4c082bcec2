/*
 * Moves the first-person body and camera from the player's input. UpdateMouseLook smooths the look
 * input into body yaw and camera pitch; UpdateMovement smooths the walking direction, adds
 * gravity, moves the CharacterController and then eases movementSpeed for the next frame. Both
 * smooth through fields kept between frames, which SetMouseLook and StopWalking reset. Start has
 * to run before UpdateMovement can do anything, since it finds the controller. The two camera
 * sequences share one Lerp.
 */
#include "game/player/PlayerMovement.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Registry.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveManager.h"
#include "game/player/PlayerInput.h"

REGISTER_COMPONENT(PlayerMovement);

using engine::Handle;
using engine::Rt;

void PlayerMovement::Fields(engine::FieldVisitor& v) {
    v.Field("mouseSensitivity", mouseSensitivity);
    v.Field("mouseSmoothTime", mouseSmoothTime);
    v.Field("playerCamera", playerCamera);
    v.Field("runSpeed", runSpeed);
    v.Field("walkSpeed", walkSpeed);
    v.Field("runBuildUpSpeed", runBuildUpSpeed);
    v.Field("moveSmoothTime", moveSmoothTime);
    v.Field("slopeForce", slopeForce);
    v.Field("slopeRayLength", slopeRayLength);
    v.Field("gravity", gravity);
    v.Field("jumpMultiplier", jumpMultiplier);
    KeyField(v, "jumpKey", jumpKey);
    KeyField(v, "runKey", runKey);
    v.Field("runTouchButton", runTouchButton);
    v.Field("moveTouchStick", moveTouchStick);
    v.Field("movementSpeed", movementSpeed);
}

// Keys are written by name in scene files ("LeftShift"); an unknown name is a scene error.
void PlayerMovement::KeyField(engine::FieldVisitor& v, std::string_view name, engine::KeyCode& key) {
    // The current key goes in as text and whatever the visitor leaves there is parsed back, so
    // None and the empty string stand for each other in both directions.
    std::string text = key == engine::KeyCode::None ? "" : engine::KeyName(key);
    v.Field(name, text);
    key = text.empty() ? engine::KeyCode::None : engine::KeyFromName(text);
    if (!text.empty() && key == engine::KeyCode::None) unknownKeys_.push_back(std::string(name) + ": no key named " + text);
}

void PlayerMovement::Validate(std::vector<std::string>& errors) const {
    // The list is filled by KeyField, so Fields has to run before there is anything to report.
    errors.insert(errors.end(), unknownKeys_.begin(), unknownKeys_.end());
}

void PlayerMovement::Start() {
    controller = GetComponent<engine::CharacterController>();
    // Read once by hand, because the subscription below only covers later changes.
    OnSensitivityChange();
    GameSettings::OnChanged.Subscribe(this, &PlayerMovement::OnSensitivityChange);
}

void PlayerMovement::OnSensitivityChange() {
    mouseSensitivity = SaveManager::LoadSensitivity();
    padSensitivity = GameSettings::Get(GameSettings::padSensitivity);
    invertLook = GameSettings::On(GameSettings::invertLook);
}

void PlayerMovement::SetMouseLook(bool value, bool withAdjustment) {
    mouseLook = value;
    if (withAdjustment) cameraPitch = 0;
    // Look switched off or on again (the pause menu) starts from rest, not mid-turn.
    currentMouseDelta = currentMouseDeltaVelocity = glm::vec2(0);
}

bool PlayerMovement::AnyInput() const {
    glm::vec2 raw(Rt().input().GetAxisRaw("Horizontal"), Rt().input().GetAxisRaw("Vertical"));
    // The runtime's own axes know keys and pads; a thumb on the phone's stick walks all the same.
    if (!moveTouchStick.empty()) raw += Rt().actions().touchStick(moveTouchStick);
    return glm::dot(raw, raw) >= 1e-10f;
}

float PlayerMovement::DampenedMovement(float value) {
    // Within -1 to 1 the value passes unchanged; beyond that the excess is halved, so 3 becomes (3
    // + 1) / 2 = 2 and -3 becomes -2, with no jump at 1.
    if (std::abs(value) <= 1) return value;
    return (value + (value >= 0 ? 1.0f : -1.0f)) / 2;
}

void PlayerMovement::UpdateMouseLook() {
    engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
    if (!input) return;
    // Degrees this frame: the pad's stick turns by its own sensitivity, mouse and touch by theirs.
    auto degrees = [&](const char* axis) {
        using engine::InputDevice;
        float pointer = input->GetAxisFrom(axis, InputDevice::KeyboardMouse) + input->GetAxisFrom(axis, InputDevice::Touch);
        return pointer * mouseSensitivity + input->GetAxisFrom(axis, InputDevice::Gamepad) * padSensitivity;
    };
    glm::vec2 target(degrees("RotateHorizontal"), degrees("RotateVertical"));
    float dt = Rt().time.deltaTime;
    // With time standing still the smoothed turn would be added again every frame.
    if (dt <= 0) return;
    currentMouseDelta = engine::SmoothDamp(currentMouseDelta, target, currentMouseDeltaVelocity, mouseSmoothTime, dt);
    float pitchSign = invertLook ? -1.0f : 1.0f;
    // The clamp stops the view at straight up and straight down, so it cannot tip over backwards.
    cameraPitch = std::clamp(cameraPitch - pitchSign * currentMouseDelta.y, -90.0f, 90.0f);
    // With look off, the smoothing and cameraPitch above still follow the input; only the cursor
    // lock and the turning are held back.
    if (!mouseLook) return;
    Rt().input().SetCursorLocked(true);
    if (playerCamera) playerCamera->setLocalEulerAngles({cameraPitch, 0, 0});
    transform()->Rotate({0, currentMouseDelta.x, 0});
}

void PlayerMovement::UpdateMovement() {
    engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
    engine::CharacterController* mover = controller.get();
    if (!input || !mover) return;
    glm::vec2 targetDir(input->GetAxisRaw("Horizontal"), input->GetAxisRaw("Vertical"));
    float length = glm::length(targetDir);
    // Any tilt of the stick walks at full speed in its direction.
    targetDir = length > 0.00001f ? targetDir / length : glm::vec2(0);
    float dt = Rt().time.deltaTime;
    currentDir = engine::SmoothDamp(currentDir, targetDir, currentDirVelocity, moveSmoothTime, dt);

    // Falling speed does not build up on the ground, yet one frame of gravity is added again
    // below: with gravity -13 and dt 0.02 the grounded body is still pressed down at -0.26.
    if (mover->isGrounded()) velocityY = 0;
    velocityY += gravity * dt;

    glm::vec3 horizontal = transform()->forward() * currentDir.y + transform()->right() * currentDir.x;
    // Only a vector longer than 1 is cut back. Shorter ones keep their length, which is what makes
    // starting and stopping gradual.
    if (glm::dot(horizontal, horizontal) > 1) horizontal = glm::normalize(horizontal);
    horizontal *= movementSpeed;
    currentMovementVelocity = horizontal + glm::vec3(0, 1, 0) * velocityY;
    mover->Move(currentMovementVelocity * dt);

    // Keeps a walking body in contact when the ground drops away. With height 2, slopeForce 3 and
    // dt 0.02 the extra move is 2 / 2 * 3 * 0.02 = 0.06 down. It tests the raw direction, so
    // coasting to a stop gets no push.
    if (glm::dot(targetDir, targetDir) >= 1e-10f && OnSlope())
        mover->Move(glm::vec3(0, -1, 0) * (mover->height / 2 * slopeForce * dt));
    // Comes after the move, so a change of speed counts from the next frame.
    SetMovementSpeed();
}

void PlayerMovement::StopWalking() {
    // The damping velocity is cleared too; left over, it would push the next smoothing step
    // onwards from a zero direction.
    currentDir = currentDirVelocity = glm::vec2(0);
}

bool PlayerMovement::RunHeld() const {
    if (runKey != engine::KeyCode::None && Rt().input().GetKey(runKey)) return true;
    return !runTouchButton.empty() && Rt().actions().touchButtonHeld(runTouchButton);
}

void PlayerMovement::SetMovementSpeed() {
    float target = RunHeld() ? runSpeed : walkSpeed;
    // Closes a share of the remaining gap: from 6 towards 10 with dt 0.02 and a build-up of 5 the
    // share is 0.1, giving 6.4 and then 6.76. The clamp makes a very long frame land on the target
    // instead of overshooting it.
    movementSpeed += (target - movementSpeed) * std::clamp(Rt().time.deltaTime * runBuildUpSpeed, 0.0f, 1.0f);
}

bool PlayerMovement::OnSlope() const {
    if (isJumping || !controller) return false;
    float length = controller->height / 2 * slopeRayLength;
    auto hit = Rt().physics().Raycast(transform()->position(), {0, -1, 0}, length);
    if (!hit) return false;
    // On level ground the normal equals straight up and the difference is zero; a tilt in any
    // direction makes it longer than the tolerance.
    glm::vec3 d = hit->normal - glm::vec3(0, 1, 0);
    return glm::dot(d, d) >= 1e-10f;
}

namespace {
// Holds for 0.3 seconds, then eases for one second. The handle is tested again after each
// suspension, because the camera may be destroyed between frames.
engine::Sequence Lerp(Handle<engine::Transform> camera, glm::vec3 startPos, glm::quat startRot, glm::vec3 endPos,
                      glm::quat endRot) {
    co_await engine::Wait(0.3);
    float elapsed = 0;
    const float duration = 1;
    do {
        elapsed += Rt().time.deltaTime;
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (!camera) co_return;
        camera->setLocalPosition(glm::mix(startPos, endPos, t));
        camera->setLocalRotation(glm::slerp(startRot, endRot, t));
        co_await engine::NextFrame();
    } while (elapsed < duration);
    if (!camera) co_return;
    camera->setLocalPosition(endPos);
    camera->setLocalRotation(endRot);
}
}  // namespace

engine::Sequence PlayerMovement::LerpCameraToCloseup(glm::vec3 startPos, glm::quat startRot, glm::vec3 endPos,
                                                     glm::quat endRot) {
    return Lerp(playerCamera, startPos, startRot, endPos, endRot);
}

engine::Sequence PlayerMovement::ResetCameraPosition() {
    // Still returns a sequence, which ends at Lerp's first handle test, so a caller awaiting it
    // resumes as usual.
    if (!playerCamera) return Lerp(playerCamera, {}, {}, {}, {});
    // The starting pose is read at the call, before Lerp's hold, so moving the camera during the
    // hold does not change where the ease begins.
    return Lerp(playerCamera, playerCamera->localPosition(), playerCamera->localRotation(), {0, 1.2f, 0},
                glm::quat(1, 0, 0, 0));
}
