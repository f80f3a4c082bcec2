#pragma once
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

// What a control is called on screen: "E", "鼠标左键", "RB", "D-pad ↑".
std::string ControlName(const engine::ActionSource& control);
// Several controls, each in the player's language, one after the other; "未设定" for none.
std::string ControlNames(const std::vector<engine::ActionSource>& controls);
