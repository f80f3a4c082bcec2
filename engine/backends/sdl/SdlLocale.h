#pragma once
#include <string>

namespace engine::sdl {

// The language of the system's first preferred locale ("zh", "en", "de"...), "" when unknown.
std::string PreferredLanguage();

}  // namespace engine::sdl
