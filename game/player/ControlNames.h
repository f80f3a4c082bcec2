#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBindings.h"

// What a prompt calls the control of an action, on the device the player used last: the key
// bound to it on a keyboard ("E"), the bound button on a gamepad ("A"), a tap on a phone. Read
// from the bindings as they are now, so a rebound key shows as soon as it is bound.
std::string ControlName(std::string_view action);

// What one control is called on screen: "E", "Left Shift", "鼠标左键", "RB", "D-pad ↑".
std::string SourceName(const engine::ActionSource& control);
// Several controls, each in the player's language, one after the other; "未设定" for none.
std::string SourceNames(const std::vector<engine::ActionSource>& controls);
