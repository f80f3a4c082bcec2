#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

class Player;

// On the player's hit volume: a deadly mother-clown that touches it is removed and kills the player.
class PlayerHitHandler : public engine::Component {
public:
    static inline const std::string kClownTag = "Clown";

    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Handle<Player> player;
};
