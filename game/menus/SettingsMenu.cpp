/*
 * Builds the settings screen from a table of rows, each holding one function that reads a setting
 * as text and one that steps it. Awake fills the table and builds the widgets once, hidden; Open
 * and Close then just switch the screen's active flag. A click on "<" or ">" runs the row's step
 * with -1 or 1 and Refresh reads every value back from GameSettings, which holds the settings
 * themselves. The controls screen is a second component on the same object, opened from here and
 * closed along with this one.
 */
#include "game/menus/SettingsMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/scene/Registry.h"
#include "game/core/GameSettings.h"
#include "game/menus/BrightnessCalibration.h"
#include "game/menus/MenuWidgets.h"
#include "game/player/PlayerInput.h"

REGISTER_COMPONENT(SettingsMenu);

using engine::Rt;
using menu::Place;

namespace {
// Rounds instead of cutting off, so a stepped value of 0.6999 shows as 70% and not 69%.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }
std::string OnOff(bool on) { return on ? "开" : "关"; }
// Works on tenths as digits: 0.3 becomes "3", is padded to "03" and shows as "0.3"; 1.26 becomes
// "13" and shows as "1.3". The padding leaves a digit to stand before the point.
std::string OneDecimal(float v) {
    std::string s = std::to_string(std::lround(v * 10));
    if (s.size() < 2) s.insert(0, "0");
    return s.substr(0, s.size() - 1) + "." + s.back();
}

std::string WindowSizeText(glm::ivec2 s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

std::string LanguageName() {
    for (const auto& l : Rt().strings.languages())
        if (l.code == Rt().strings.language()) return l.name;
    return Rt().strings.language();
}

void StepWindowSize(int direction) {
    const auto& sizes = GameSettings::WindowSizes();
    glm::ivec2 now = GameSettings::WindowSize();
    int at = -1;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] == now) at = static_cast<int>(i);
    int count = static_cast<int>(sizes.size());
    // A size not in the list goes to the first entry. Otherwise the index wraps both ways: the
    // remainder of a negative number is negative in C++, so with 4 sizes, stepping -1 from 0 gives
    // (-1 + 4) % 4 = 3.
    int next = at < 0 ? 0 : ((at + direction) % count + count) % count;
    GameSettings::SetWindowSize(sizes[static_cast<size_t>(next)]);
}
}  // namespace

void SettingsMenu::Fields(engine::FieldVisitor& v) {
    v.Field("openButton", openButton);
    v.Field("sortOrder", sortOrder);
}

void SettingsMenu::Actions(engine::ActionList& a) {
    a.Add("Open", [this] { Open(); });
    a.Add("Close", [this] { Close(); });
}

void SettingsMenu::Awake() {
    using N = GameSettings;
    // The setting is captured by reference and must outlive the rows, which GameSettings' static
    // members do. The show function is copied, since it is a local argument here.
    auto number = [](const N::Number& n, std::function<std::string(float)> show) {
        return std::function<std::string()>([&n, show] { return show(N::Get(n)); });
    };
    auto stepper = [](const N::Number& n) { return std::function<void(int)>([&n](int d) { N::Step(n, d); }); };
    // Switches are stored as numbers like the other settings, so anything from 0.5 up reads as on.
    auto onOff = [](float v) { return OnOff(v >= 0.5f); };
    // The order here is the order on screen. Each id also names the row's objects, and Build looks
    // for "Brightness" by its id.
    rows_ = {
        {"Volume", "主音量", number(N::volume, Percent), stepper(N::volume), {}},
        {"MusicVolume", "音乐音量", number(N::musicVolume, Percent), stepper(N::musicVolume), {}},
        {"EffectsVolume", "音效音量", number(N::effectsVolume, Percent), stepper(N::effectsVolume), {}},
        {"Sensitivity", "视角灵敏度", number(N::sensitivity, OneDecimal), stepper(N::sensitivity), {}},
        {"PadSensitivity", "手柄视角灵敏度", number(N::padSensitivity, OneDecimal), stepper(N::padSensitivity), {}},
        {"InvertLook", "反转视角", number(N::invertLook, onOff), stepper(N::invertLook), {}},
        {"Fullscreen", "全屏", number(N::fullscreen, onOff), stepper(N::fullscreen), {}},
        {"WindowSize", "窗口大小", [] { return WindowSizeText(N::WindowSize()); }, StepWindowSize, {}},
        {"SubtitleSize", "字幕大小", number(N::subtitleSize, Percent), stepper(N::subtitleSize), {}},
        {"Captions", "声音字幕", number(N::captions, onOff), stepper(N::captions), {}},
        {"Crosshair", "准星", number(N::crosshair, onOff), stepper(N::crosshair), {}},
        {"Quality", "画质", [] { return N::QualityNow().name; }, stepper(N::quality), {}},
        {"Brightness", "亮度", number(N::brightness, OneDecimal), stepper(N::brightness), {}},
        {"Language", "语言", LanguageName, N::StepLanguage, {}},
    };
    // Must follow the filling of rows_: Build divides the height by the number of rows and makes
    // widgets for those present.
    Build();
    if (openButton) openButton->onClick.Subscribe(this, &SettingsMenu::Open);
}

void SettingsMenu::Build() {
    engine::GameObject* screen = Rt().CreateObject("SettingsScreen");
    screen->transform()->SetParent(transform(), false);
    screen->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    engine::GameObject* frame = menu::Child(screen, "SettingsFrame", Place{{0, 0}, {1, 1}});
    frame->AddComponent<engine::Image>()->color = {0.02f, 0.01f, 0.01f, 0.97f};
    menu::AddLabel(frame, "SettingsTitle", Place{{0, 0.03f}, {1, 0.13f}}, "设置", 52);

    // The rows share the room between the title and the buttons below, however many there are.
    const float top = 0.14f, room = 0.72f;
    // With 14 rows each gets 0.72 / 14, about 0.051, and the last ends at 0.86, clear of the
    // buttons centred at 0.92. With 11 or fewer the 0.063 cap applies and room is left over.
    const float rowHeight = std::min(0.063f, room / static_cast<float>(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        float y = top + rowHeight * static_cast<float>(i);
        Place line{{0.5f, y}, {0.5f, y + rowHeight}, {-420, 0}, {420, 0}};
        engine::GameObject* holder = menu::Child(frame, row.id + "Row", line);
        menu::AddLabel(holder, row.id + "Caption", Place{{0, 0}, {0.5f, 1}}, row.caption, 26, engine::Label::Align::Left);
        auto* less = menu::AddButton(holder, row.id + "Less", Place{{0.5f, 0.08f}, {0.5f, 0.92f}, {20, 0}, {64, 0}}, "<", 28);
        row.valueLabel = menu::AddLabel(holder, row.id + "Value", Place{{0.5f, 0}, {0.5f, 1}, {72, 0}, {300, 0}}, "", 26);
        auto* more = menu::AddButton(holder, row.id + "More", Place{{0.5f, 0.08f}, {0.5f, 0.92f}, {304, 0}, {348, 0}}, ">", 28);
        if (row.id == "Brightness") brightnessMark_ = menu::AddBrightnessCalibration(holder);
        // The handlers keep the index and not a reference to the row, so rows_ must keep its order
        // and length after Build.
        less->onClick.Subscribe(this, [this, i] {
            rows_[i].step(-1);
            Refresh();
        });
        more->onClick.Subscribe(this, [this, i] {
            rows_[i].step(1);
            Refresh();
        });
    }
    auto* controls = menu::AddButton(frame, "ControlsButton", Place{{0.5f, 0.92f}, {0.5f, 0.92f}, {-310, -30}, {-10, 30}},
                                     "按键设置", 32);
    auto* back = menu::AddButton(frame, "SettingsBack", Place{{0.5f, 0.92f}, {0.5f, 0.92f}, {10, -30}, {310, 30}}, "返回", 32);
    back->onClick.Subscribe(this, &SettingsMenu::Close);
    // Ten above this screen's order, 70 by default, so the controls are drawn over the settings.
    bindings_ = gameObject()->AddComponent<BindingsMenu>(sortOrder + 10);
    controls->onClick.Subscribe(this, [this] {
        if (bindings_) bindings_->Open();
    });
    screen_ = screen;
    // Only the child screen is hidden. This component's own object is left as it is, so its Update
    // doesn't depend on the screen being open.
    screen->SetActive(false);
}

void SettingsMenu::Refresh() {
    for (Row& row : rows_)
        if (row.valueLabel) row.valueLabel->text = row.value();
    menu::ShowBrightness(brightnessMark_.get(), GameSettings::Get(GameSettings::brightness));
}

bool SettingsMenu::isOpen() const { return screen_ && screen_->activeSelf(); }

void SettingsMenu::Open() {
    if (!screen_) return;
    // Settings may have changed while the screen was closed, so the labels are brought up to date
    // before it shows.
    Refresh();
    screen_->SetActive(true);
    engine::Log::Info("Settings opened");
}

void SettingsMenu::Close() {
    if (!isOpen()) return;
    // The controls screen is closed too, or it could stay up with no settings screen beneath it.
    if (bindings_) bindings_->Close();
    screen_->SetActive(false);
    engine::Log::Info("Settings closed");
}

void SettingsMenu::Update() {
    // The menu's back key leaves the settings before it reaches the menu underneath.
    engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
    // While the controls screen owns the input, the pause key is left to it and closes nothing
    // here.
    if (!isOpen() || !input || (bindings_ && bindings_->ownsInput()) || !input->WasPressedThisFrame("Pause")) return;
    // One press leaves one screen: the controls first.
    if (bindings_ && bindings_->isOpen()) bindings_->Close();
    else Close();
}
