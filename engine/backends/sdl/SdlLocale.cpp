/*
 * Copies the language out of SDL's locale list before that list is freed, leaving the country
 * aside.
 */
#include "engine/backends/sdl/SdlLocale.h"

#include <SDL.h>

namespace engine::sdl {

std::string PreferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return "";
    std::string language = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return language;
}

}  // namespace engine::sdl
