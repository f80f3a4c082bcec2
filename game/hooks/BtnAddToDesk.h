#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

// Puts the game on the home screen when the button on its object is clicked.
class BtnAddToDesk : public engine::Component {
public:
    void OnClick();
    void Actions(engine::ActionList& a) override { a.Add("OnClick", [this] { OnClick(); }); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Button> button_;
};
