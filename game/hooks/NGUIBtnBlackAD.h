#pragma once
#include "engine/core/Component.h"

// A button hook: OnClick asks for the black advert.
class NGUIBtnBlackAD : public engine::Component {
public:
    void OnClick();
    void Actions(engine::ActionList& a) override { a.Add("OnClick", [this] { OnClick(); }); }
};
