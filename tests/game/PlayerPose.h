#pragma once
#include <cmath>

#include <glm/glm.hpp>

#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"

// Where a test stands the player and where it has the player look, with the look smoothing at rest
// so the next frame does not turn the view on by itself.
namespace player_pose {

struct Look {
    float yaw = 0;
    float pitch = 0;  // positive looks down
};

inline Look Toward(glm::vec3 eye, glm::vec3 target) {
    glm::vec3 d = target - eye;
    return {glm::degrees(std::atan2(d.x, d.z)), -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)))};
}

inline void Place(Player& player, glm::vec3 at, Look look) {
    player.transform()->setPosition(at);
    player.transform()->setEulerAngles({0, look.yaw, 0});
    PlayerMovement& m = *player.playerMovement;
    m.cameraPitch = look.pitch;
    m.currentMouseDelta = m.currentMouseDeltaVelocity = glm::vec2(0);
    if (m.playerCamera) m.playerCamera->setLocalEulerAngles({look.pitch, 0, 0});
}

// Stands at `at` with the eye, `eyeHeight` above the feet, on `target`.
inline void Face(Player& player, glm::vec3 at, glm::vec3 target, float eyeHeight) {
    Place(player, at, Toward(at + glm::vec3(0, eyeHeight, 0), target));
}

// Stands at `at` turned toward `target` with the view level.
inline void FaceLevel(Player& player, glm::vec3 at, glm::vec3 target) {
    Place(player, at, {Toward(at, target).yaw, 0});
}

// Turns the eye onto `target` where the player stands.
inline void LookAt(Player& player, glm::vec3 target) {
    glm::vec3 feet = player.transform()->position();
    Face(player, feet, target, player.playerMovement->playerCamera->position().y - feet.y);
}

}  // namespace player_pose
