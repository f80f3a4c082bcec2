#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/core/Event.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

class Player;

// Notices a player looking at its object: the watched box in the player's view, and a straight
// line from the player's eye to one of its corners meeting the body first.
class PlayerDetector : public engine::Component {
public:
    static constexpr int kLookingRadius = 10;

    engine::Event<> OnPlayerLooking;

    void EnableDetection() { detectionEnabled = true; }
    void DisableDetection() { detectionEnabled = false; }
    // Players whose colliders are inside an unrotated box around the object, half as wide as
    // the object's scale times `radius`; none for a collider without a Player.
    std::vector<Player*> GetPlayersWithinRadius(int radius) const;
    // The same in storage kept from call to call, valid until the next call (the chase asks
    // every frame).
    const std::vector<Player*>& PlayersWithinRadius(int radius) const;

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Update() override;

private:
    bool IsAnyoneLookingAtMe(const std::vector<Player*>& players) const;
    bool IsVisibleFrom(const engine::Camera& camera) const;

    int playerLayer = 0;  // layer mask
    engine::Handle<engine::BoxCollider> boxCollider;
    bool detectionEnabled = false;
    mutable std::vector<engine::Collider*> found_;
    mutable std::vector<Player*> players_;
};
