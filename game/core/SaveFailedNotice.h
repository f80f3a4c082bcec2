#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

// Tells the player that progress could not be saved: the first failed save of a run shows the
// label for a few seconds; later ones go to the log only, so a broken disk never flashes it
// level after level.
class SaveFailedNotice : public engine::Component {
public:
    engine::Handle<engine::Label> label;
    float showSeconds = 4;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();

    bool shown_ = false;
    engine::SubscriptionId subscription_ = 0;
};
