#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/player/Player.h"

// Standing still, the player walks only after a click or tap, and nothing else says so: this
// label says it for as long as the player stands idle (its DeviceHint picks the words).
class IdleHint : public engine::Component {
public:
    engine::Handle<Player> player;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::Label> label_;
};
