#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"

// The player's settings, kept in the store beside the saved level. Every value is read through
// the store's typed getter with its default, and a value outside its range reads as that
// default on its own, so one bad entry never costs the others.
class GameSettings {
public:
    GameSettings() = delete;

    // A number the player steps through: on/off switches are 0 and 1.
    struct Number {
        std::string key;
        float defaultValue, min, max, step;
    };
    static const Number volume;
    static const Number musicVolume;
    static const Number effectsVolume;  // every sound that is not music
    static const Number sensitivity;  // the look feel the game always had is the default
    static const Number padSensitivity;  // the right stick's, starting where the mouse's does
    static const Number invertLook;
    static const Number fullscreen;
    static const Number subtitleSize;  // a scale of the dialogue text
    static const Number captions;
    static const Number crosshair;
    static const Number quality;     // an index into Qualities()
    static const Number brightness;  // the display gamma the picture is shown through

    // The picture's quality steps, cheapest first: how many lines the 3D scene is drawn in, and
    // whether lights cast shadows. The default holds 60 frames a second on a software renderer.
    struct Quality {
        std::string name;
        int sceneLines;
        bool shadows;
    };
    static const std::vector<Quality>& Qualities();
    static const Quality& QualityNow();

    static inline const std::string windowSizeKey = "WINDOW_SIZE";
    static inline const std::string languageKey = "LANGUAGE";
    static const std::vector<glm::ivec2>& WindowSizes();

    static float Get(const Number& n);
    static bool On(const Number& n) { return Get(n) >= 0.5f; }
    // Snapped to the step and kept in range; stored, flushed and applied before it returns.
    static void Set(const Number& n, float value);
    // One step up (+1) or down (-1); switches flip either way.
    static void Step(const Number& n, int direction);

    static glm::ivec2 WindowSize();
    static void SetWindowSize(glm::ivec2 size);

    // The saved language code, or "" when none (or one no longer offered) was chosen.
    static std::string Language();
    // Saved and switched to at once; a code that is not offered is refused.
    static bool SetLanguage(const std::string& code);
    // The next offered language after (or before) the one in use.
    static void StepLanguage(int direction);

    // Puts the saved display wishes into the runtime (at start-up and after each change).
    static void ApplyDisplay();
    // The picture's share of them (quality, brightness), which need no window change.
    static void ApplyPicture();

    // Raised after any setting is stored; whoever caches one reads it again.
    static inline engine::Event<> OnChanged;
};
