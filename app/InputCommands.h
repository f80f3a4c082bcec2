#pragma once

namespace app {

// Play-script commands for the on-screen touch controls and the mouse.
void RegisterInputCommands();

}  // namespace app
