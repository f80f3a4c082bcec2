#pragma once
#include "app/Options.h"

namespace app {

// Runs the game as the options say; returns the process exit status
// (0 fine, 1 a script expectation failed, 2 a bad command line or script).
int RunGame(const Options& options);

}  // namespace app
