#pragma once

namespace app {

// Play-script commands that look into the game: the player's view, prompt and state.
void RegisterGameCommands();

}  // namespace app
