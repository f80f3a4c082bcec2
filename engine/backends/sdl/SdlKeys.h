#pragma once
#include <SDL.h>

#include "engine/input/Input.h"

namespace engine::sdl {

// The runtime's key for an SDL key; KeyCode::None for keys the game has no name for.
KeyCode KeyFromSdl(SDL_Keycode key);

}  // namespace engine::sdl
