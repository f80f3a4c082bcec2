/*
 * Reads, checks and writes the player's settings in the runtime's key-value store, and passes the
 * display ones on to the runtime. Number settings are not cached here: Get reads the store on each
 * call. Setters store the value first and then call Announce, which logs it, reapplies the display
 * or picture if the key concerns them, and raises OnChanged. The language is also held by the
 * runtime's strings, which decide whether a code is accepted.
 */
#include "game/core/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/SaveManager.h"

using engine::Rt;

// The values run: key, default, minimum, maximum, step.
const GameSettings::Number GameSettings::volume{"VOLUME", 0.5f, 0, 1, 0.1f};
const GameSettings::Number GameSettings::musicVolume{"MUSIC_VOLUME", 1, 0, 1, 0.1f};
const GameSettings::Number GameSettings::effectsVolume{"EFFECTS_VOLUME", 1, 0, 1, 0.1f};
const GameSettings::Number GameSettings::sensitivity{"SENSITIVITY", 3.5f, 0.5f, 10, 0.5f};
const GameSettings::Number GameSettings::padSensitivity{"PAD_SENSITIVITY", 3.5f, 0.5f, 10, 0.5f};
const GameSettings::Number GameSettings::invertLook{"INVERT_LOOK", 0, 0, 1, 1};
const GameSettings::Number GameSettings::fullscreen{"FULLSCREEN", 0, 0, 1, 1};
const GameSettings::Number GameSettings::subtitleSize{"SUBTITLE_SIZE", 1, 0.75f, 1.5f, 0.25f};
const GameSettings::Number GameSettings::captions{"CAPTIONS", 0, 0, 1, 1};
const GameSettings::Number GameSettings::crosshair{"CROSSHAIR", 0, 0, 1, 1};
const GameSettings::Number GameSettings::quality{"QUALITY", 1, 0, 3, 1};
const GameSettings::Number GameSettings::brightness{"BRIGHTNESS", 1, 0.5f, 2, 0.1f};

namespace {
std::string SizeText(glm::ivec2 s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

bool ParseSize(const std::string& text, glm::ivec2& out) {
    int w = 0, h = 0;
    char tail = 0;
    // The trailing %c catches leftover text: "1280x720" converts two items and passes, "1280x720p"
    // converts three and is refused. On refusal `out` keeps its value.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 320 || h < 240 || w > 16384 || h > 16384)
        return false;
    out = {w, h};
    return true;
}

// Called once the value is stored and flushed.
void Announce(const std::string& key, const std::string& shown) {
    engine::Log::Info("Setting " + key + ": " + shown);
    // Only a display change touches the window: F11 and --window hold until then.
    if (key == GameSettings::fullscreen.key || key == GameSettings::windowSizeKey) GameSettings::ApplyDisplay();
    if (key == GameSettings::quality.key || key == GameSettings::brightness.key) GameSettings::ApplyPicture();
    // Raised last, so listeners find both the store and the runtime's display values up to date.
    GameSettings::OnChanged.Raise();
}

std::string Shown(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

const std::vector<glm::ivec2>& GameSettings::WindowSizes() {
    static const std::vector<glm::ivec2> sizes{{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return sizes;
}

float GameSettings::Get(const Number& n) {
    float v = Rt().store().GetFloat(n.key, n.defaultValue);
    return std::isfinite(v) && v >= n.min && v <= n.max ? v : n.defaultValue;
}

void GameSettings::Set(const Number& n, float value) {
    // Steps are counted from the minimum, not from zero: a subtitleSize of 1.3 is 2.2 steps above
    // 0.75, rounds to 2 and is stored as 1.25.
    float steps = std::round((value - n.min) / n.step);
    float v = std::clamp(n.min + steps * n.step, n.min, n.max);
    // The saved volume and sensitivity keep their own change events for whoever listens there.
    if (n.key == volume.key) {
        SaveManager::SaveVolume(v);
    } else if (n.key == sensitivity.key) {
        SaveManager::SaveSensitivity(v);
    } else {
        Rt().store().SetFloat(n.key, v);
        Rt().store().Flush();
    }
    // Has to follow the write, since the Apply functions and listeners such as AudioController
    // read the value back from the store.
    Announce(n.key, Shown(v));
}

void GameSettings::Step(const Number& n, int direction) {
    float v = Get(n);
    // A range of 0 to 1 in steps of 1 marks a switch. The volumes share the range but step by 0.1,
    // so they stop at the ends instead of flipping.
    if (n.min == 0 && n.max == 1 && n.step == 1) Set(n, v >= 0.5f ? 0 : 1);
    else Set(n, v + static_cast<float>(direction) * n.step);
}

glm::ivec2 GameSettings::WindowSize() {
    glm::ivec2 size = WindowSizes().front();
    // `size` already holds the first offered size, which stays when the stored text is refused.
    ParseSize(Rt().store().GetString(windowSizeKey, SizeText(size)), size);
    return size;
}

void GameSettings::SetWindowSize(glm::ivec2 size) {
    Rt().store().SetString(windowSizeKey, SizeText(size));
    Rt().store().Flush();
    Announce(windowSizeKey, SizeText(size));
}

void GameSettings::ApplyDisplay() {
    Rt().display.fullscreen = On(fullscreen);
    Rt().display.windowSize = WindowSize();
    ApplyPicture();
}

const std::vector<GameSettings::Quality>& GameSettings::Qualities() {
    static const std::vector<Quality> steps{{"低", 240, false}, {"中", 240, true}, {"高", 360, true}, {"最高", 480, true}};
    return steps;
}

const GameSettings::Quality& GameSettings::QualityNow() {
    // Get keeps the value within 0 to 3, matching the four entries of Qualities(). Change the list
    // and the maximum of `quality` together, or the index can run past the end.
    return Qualities()[static_cast<size_t>(std::lround(Get(quality)))];
}

void GameSettings::ApplyPicture() {
    Rt().display.sceneLines = QualityNow().sceneLines;
    Rt().display.shadows = QualityNow().shadows;
    Rt().display.gamma = Get(brightness);
}

std::string GameSettings::Language() {
    std::string code = Rt().store().GetString(languageKey, "");
    return Rt().strings.Has(code) ? code : "";
}

bool GameSettings::SetLanguage(const std::string& code) {
    // Switching comes first because it tells whether the code is offered; a refused one is never
    // stored.
    if (!Rt().strings.SetLanguage(code)) return false;
    Rt().store().SetString(languageKey, code);
    Rt().store().Flush();
    Announce(languageKey, code);
    return true;
}

void GameSettings::StepLanguage(int direction) {
    const auto& offered = Rt().strings.languages();
    if (offered.empty()) return;
    int count = static_cast<int>(offered.size()), at = 0;
    for (int i = 0; i < count; ++i)
        if (offered[static_cast<size_t>(i)].code == Rt().strings.language()) at = i;
    // Adding count before the second remainder keeps the index from going negative: with three
    // languages, stepping back from 0 gives -1, then 2, the last one. If the current language is
    // not in the list, `at` stays 0.
    SetLanguage(offered[static_cast<size_t>(((at + direction) % count + count) % count)].code);
}
