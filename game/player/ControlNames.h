#pragma once
#include <string>
#include <string_view>

// What a prompt calls the control of an action, on the device the player used last: the key
// bound to it on a keyboard ("E"), the bound button on a gamepad ("A"), a tap on a phone. Read
// from the bindings as they are now, so a rebound key shows as soon as it is bound.
std::string ControlName(std::string_view action);
