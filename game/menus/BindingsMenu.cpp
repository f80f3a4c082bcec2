/*
 * Builds the table of controls in code, fills it from the live bindings and replaces one of them
 * with the next control pressed. A click on a cell goes to Listen, which notes the row and the
 * device. Update then polls the input until Pressed finds something the slot takes, and Bind ends
 * the wait, changes a copy of the bindings and hands it to Apply. The reset goes through Apply as
 * well, so both kinds of change are set live, saved and redrawn in the same way. waitingRow_ ties
 * the steps together: while it is empty, Update does nothing.
 */
#include "game/menus/BindingsMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/input/PlayerBindings.h"
#include "engine/scene/Assets.h"
#include "game/player/ControlNames.h"
#include "game/menus/MenuWidgets.h"

using engine::ActionSource;
using engine::BindingSlot;
using engine::GamepadButton;
using engine::InputDevice;
using engine::KeyCode;
using engine::Rt;
using menu::Place;

namespace {
// Backing out is never bound: Escape and B call a wait off.
bool Reserved(const ActionSource& c) {
    // The kind is compared before the field, since key and padButton sit side by side in an
    // ActionSource and only the one its kind names has a meaning.
    return (c.kind == ActionSource::Kind::Key && c.key == KeyCode::Escape) ||
           (c.kind == ActionSource::Kind::GamepadButton && c.padButton == GamepadButton::B);
}

ActionSource EscapeKey() {
    ActionSource s;
    s.kind = ActionSource::Kind::Key;
    s.key = KeyCode::Escape;
    return s;
}

BindingSlot Slot(const char* name, int direction, InputDevice device) { return {name, direction, device}; }
}  // namespace

void BindingsMenu::Awake() {
    struct Def {
        const char* id;
        const char* caption;
        const char* name;
        int direction;
    };
    // Four actions with direction 0, then four walking rows that share an axis in pairs: Forward
    // is Vertical with 1 and Backward is Vertical with -1. The id only goes into the widget names;
    // name and direction together pick the binding.
    const Def defs[] = {
        {"GInteract", "互动", "GInteract", 0},  {"ChangeItem", "切换物品", "ChangeItem", 0},
        {"Attack", "攻击", "Attack", 0},        {"Pause", "暂停游戏", "Pause", 0},
        {"Forward", "向前走", "Vertical", 1},   {"Backward", "向后走", "Vertical", -1},
        {"Left", "向左走", "Horizontal", -1},   {"Right", "向右走", "Horizontal", 1},
    };
    for (const Def& d : defs)
        rows_.push_back({d.id, d.caption, Slot(d.name, d.direction, InputDevice::KeyboardMouse),
                         Slot(d.name, d.direction, InputDevice::Gamepad), {}, {}});
    std::vector<std::string> errors;
    // Loaded apart from the live bindings because defaults_ serves twice: the reset applies it,
    // and Apply passes it to Save beside the changed set.
    if (!engine::InputBindings::Load(Rt().assets(), defaults_, errors))
        engine::Log::Error("The controls screen has no default bindings to go back to: " + errors.front());
    Build();
}

void BindingsMenu::Build() {
    engine::GameObject* screen = Rt().CreateObject("BindingsScreen");
    screen->transform()->SetParent(transform(), false);
    screen->AddComponent<engine::Canvas>()->sortOrder = sortOrder_;
    engine::GameObject* frame = menu::Child(screen, "BindingsFrame", Place{{0, 0}, {1, 1}});
    frame->AddComponent<engine::Image>()->color = {0.02f, 0.01f, 0.01f, 1};
    menu::AddLabel(frame, "BindingsTitle", Place{{0, 0.03f}, {1, 0.13f}}, "按键设置", 52);

    // Heights are fractions of the frame. Row 0 spans 0.2 to 0.262 and the eighth, with i = 7,
    // spans 0.634 to 0.696, just above the notice at 0.71. A ninth row would end at 0.758 and run
    // into the notice.
    const float top = 0.2f, rowHeight = 0.062f;
    // Offsets count from the middle of the row: the keys cell runs from -60 to 190 and the pad
    // cell from 210 to 440, the row's right edge. The two headers repeat these numbers and have to
    // move with them.
    const Place keysColumn{{0.5f, 0.08f}, {0.5f, 0.92f}, {-60, 0}, {190, 0}};
    const Place padColumn{{0.5f, 0.08f}, {0.5f, 0.92f}, {210, 0}, {440, 0}};
    engine::GameObject* header = menu::Child(frame, "BindingsHeader", Place{{0.5f, 0.14f}, {0.5f, top}, {-440, 0}, {440, 0}});
    menu::AddLabel(header, "KeysHeader", Place{{0.5f, 0}, {0.5f, 1}, {-60, 0}, {190, 0}}, "键盘和鼠标", 24);
    menu::AddLabel(header, "PadHeader", Place{{0.5f, 0}, {0.5f, 1}, {210, 0}, {440, 0}}, "手柄", 24);
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        float y = top + rowHeight * static_cast<float>(i);
        engine::GameObject* holder =
            menu::Child(frame, row.id + "Row", Place{{0.5f, y}, {0.5f, y + rowHeight}, {-440, 0}, {440, 0}});
        menu::AddLabel(holder, row.id + "Caption", Place{{0, 0}, {0.5f, 1}, {0, 0}, {-80, 0}}, row.caption, 26,
                       engine::Label::Align::Left);
        auto* keys = menu::AddButton(holder, row.id + "Keys", keysColumn, "", 24);
        row.keysText = menu::Caption(keys);
        // The callback keeps the row's index, not a pointer to it. Awake has filled rows_ before
        // Build runs and nothing is added later, so the index stays right.
        keys->onClick.Subscribe(this, [this, i] { Listen(i, InputDevice::KeyboardMouse); });
        // The pad walks with its stick, which is not a button to bind.
        if (row.keys.direction != 0) {
            menu::AddLabel(holder, row.id + "Pad", padColumn, "左摇杆", 24);
            // padText stays unset for a walking row, so Refresh leaves the fixed stick label
            // alone.
            continue;
        }
        auto* pad = menu::AddButton(holder, row.id + "Pad", padColumn, "", 24);
        row.padText = menu::Caption(pad);
        pad->onClick.Subscribe(this, [this, i] { Listen(i, InputDevice::Gamepad); });
    }
    notice_ = menu::AddLabel(frame, "BindingsNotice", Place{{0.5f, 0.71f}, {0.5f, 0.87f}, {-440, 0}, {440, 0}}, "", 22);
    auto* reset = menu::AddButton(frame, "BindingsReset", Place{{0.5f, 0.93f}, {0.5f, 0.93f}, {-310, -28}, {-10, 28}},
                                  "恢复默认", 30);
    reset->onClick.Subscribe(this, &BindingsMenu::ResetToDefaults);
    auto* back = menu::AddButton(frame, "BindingsBack", Place{{0.5f, 0.93f}, {0.5f, 0.93f}, {10, -28}, {310, 28}}, "返回", 30);
    back->onClick.Subscribe(this, &BindingsMenu::Close);
    BuildWaitPanel(screen);
    screen_ = screen;
    screen->SetActive(false);
}

// Over everything while a cell waits: it takes the pointer, so a click is a mouse button to bind.
void BindingsMenu::BuildWaitPanel(engine::GameObject* screen) {
    engine::GameObject* wait = Rt().CreateObject("BindingsWait");
    wait->transform()->SetParent(screen->transform(), false);
    // With the default order of 70 this canvas gets 71.
    wait->AddComponent<engine::Canvas>()->sortOrder = sortOrder_ + 1;
    engine::GameObject* shade = menu::Child(wait, "BindingsWaitShade", Place{{0, 0}, {1, 1}});
    shade->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
    engine::GameObject* box = menu::Child(shade, "BindingsWaitBox", Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {-360, -90}, {360, 90}});
    box->AddComponent<engine::Image>()->color = {0.12f, 0.03f, 0.03f, 1};
    waitText_ = menu::AddLabel(box, "BindingsWaitText", Place{{0, 0}, {1, 1}, {20, 10}, {-20, -10}}, "", 28);
    waitPanel_ = wait;
    wait->SetActive(false);
}

void BindingsMenu::Refresh() {
    const engine::InputBindings& now = Rt().actions().bindings();
    for (Row& row : rows_) {
        if (row.keysText) row.keysText->text = SourceNames(engine::SlotControls(now, row.keys));
        if (row.padText) row.padText->text = SourceNames(engine::SlotControls(now, row.pad));
    }
}

bool BindingsMenu::isOpen() const { return screen_ && screen_->activeSelf(); }

// A wait that ends in frame 500 still owns the input for the rest of 500 and lets go in 501, so
// the press that ended it need not act elsewhere too. Starting ownedUntil_ at -1 keeps this false
// before the first wait.
bool BindingsMenu::ownsInput() const { return waitingRow_.has_value() || Rt().time.frameCount <= ownedUntil_; }

void BindingsMenu::Open() {
    if (!screen_) return;
    // Clears what the last visit said, so an old change is not announced again.
    if (notice_) notice_->text = "";
    Refresh();
    screen_->SetActive(true);
    engine::Log::Info("Controls opened");
}

void BindingsMenu::Close() {
    if (!isOpen()) return;
    // A wait left running would outlive the hidden screen, and Update could still bind a key.
    // EndWait also runs when nothing waits, so the input stays owned for the rest of the closing
    // frame.
    EndWait();
    screen_->SetActive(false);
    engine::Log::Info("Controls closed");
}

// What Rebind is given to work with: eight keyboard slots and four for the pad, as the walking
// rows have no pad cell to change.
std::vector<BindingSlot> BindingsMenu::Slots() const {
    std::vector<BindingSlot> out;
    for (const Row& row : rows_) {
        out.push_back(row.keys);
        if (row.keys.direction == 0) out.push_back(row.pad);
    }
    return out;
}

// The device is left out of the comparison because both slots of a row share name and direction.
// Direction is needed to tell Left from Right, which are both Horizontal. Null means no row shows
// the slot, and Bind then falls back on the slot's bare name.
const BindingsMenu::Row* BindingsMenu::RowOf(const BindingSlot& slot) const {
    for (const Row& row : rows_)
        if (row.keys.name == slot.name && row.keys.direction == slot.direction) return &row;
    return nullptr;
}

// Backward on the keyboard reads "Vertical negative keys", and Attack on the gamepad reads "Attack
// pad".
std::string BindingsMenu::SlotLog(const BindingSlot& slot) {
    std::string side = slot.direction > 0 ? " positive" : slot.direction < 0 ? " negative" : "";
    return slot.name + side + (slot.device == InputDevice::Gamepad ? " pad" : " keys");
}

// Only notes what is awaited and shows the panel; the listening is done in Update. A cell chosen
// in frame 200 is first polled in frame 201.
void BindingsMenu::Listen(size_t row, InputDevice device) {
    lastToWait = this;
    waitingRow_ = row;
    waitingFor_ = device;
    // The press that chose the cell is not the control to bind.
    listenFrom_ = Rt().time.frameCount + 1;
    const bool walking = rows_[row].keys.direction != 0;
    const char* ask = device == InputDevice::Gamepad ? "按下手柄上的一个按键" : walking ? "按下一个键" : "按下一个键或鼠标键";
    if (waitText_) waitText_->text = rows_[row].caption + "\n" + ask + "\n" + "Esc、B 或轻点屏幕取消";
    if (waitPanel_) waitPanel_->SetActive(true);
}

void BindingsMenu::EndWait() {
    waitingRow_.reset();
    ownedUntil_ = Rt().time.frameCount;
    if (waitPanel_) waitPanel_->SetActive(false);
}

// Looks only at the device the cell is for, so a pad button does not fill a keyboard cell. When
// several controls go down in one frame the first in scan order wins, with keys before mouse
// buttons and pad buttons before triggers.
std::optional<ActionSource> BindingsMenu::Pressed() const {
    const engine::Input& in = Rt().input();
    ActionSource c;
    if (waitingFor_ == InputDevice::KeyboardMouse) {
        c.kind = ActionSource::Kind::Key;
        for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
            if (in.GetKeyDown(static_cast<KeyCode>(k))) {
                c.key = static_cast<KeyCode>(k);
                return c;
            }
        c.kind = ActionSource::Kind::MouseButton;
        for (int b = 0; b < 3; ++b)
            if (in.GetMouseButtonDown(b)) {
                c.mouseButton = b;
                return c;
            }
        return std::nullopt;
    }
    c.kind = ActionSource::Kind::GamepadButton;
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        if (in.GetGamepadButtonDown(static_cast<GamepadButton>(b))) {
            c.padButton = static_cast<GamepadButton>(b);
            return c;
        }
    // The triggers are the only axes tried, so moving a stick is not taken for a choice.
    c.kind = ActionSource::Kind::GamepadAxis;
    for (engine::GamepadAxis trigger : {engine::GamepadAxis::LeftTrigger, engine::GamepadAxis::RightTrigger})
        if (in.GetGamepadAxisDown(trigger)) {
            c.padAxis = trigger;
            return c;
        }
    return std::nullopt;
}

void BindingsMenu::Update() {
    if (!waitingRow_ || Rt().time.frameCount < listenFrom_) return;
    // The ways out are tested first and for either device: Escape ends a gamepad wait, and B ends
    // a keyboard one.
    const engine::Input& in = Rt().input();
    // A finger is no control to bind: on a phone a tap is the way out.
    if (in.GetKeyDown(KeyCode::Escape) || in.GetGamepadButtonDown(GamepadButton::B) || in.GetTapDown()) {
        engine::Log::Info("Binding " + SlotLog(waitingFor_ == InputDevice::Gamepad ? rows_[*waitingRow_].pad : rows_[*waitingRow_].keys) +
                          " called off");
        if (notice_) notice_->text = "未更改";
        EndWait();
        return;
    }
    std::optional<ActionSource> control = Pressed();
    const Row& row = rows_[*waitingRow_];
    const BindingSlot& slot = waitingFor_ == InputDevice::Gamepad ? row.pad : row.keys;
    // A mouse button cannot walk: the wait goes on for a key.
    if (!control || Reserved(*control) || !engine::SlotTakes(slot, *control)) return;
    Bind(*control);
}

void BindingsMenu::Bind(const ActionSource& control) {
    // Row and slot are read before EndWait, which empties waitingRow_. The slot is copied, and the
    // row reference stays good because rows_ itself is not touched.
    const Row& row = rows_[*waitingRow_];
    const BindingSlot slot = waitingFor_ == InputDevice::Gamepad ? row.pad : row.keys;
    EndWait();
    // A copy: the live bindings stay as they are until Apply.
    engine::InputBindings bindings = Rt().actions().bindings();
    std::vector<ActionSource> kept;
    // Escape cannot be chosen on this screen, so for the keyboard cell of Pause it is passed along
    // as a control to keep. If it were dropped, no wait could bring it back.
    if (slot.name == "Pause" && slot.device == InputDevice::KeyboardMouse) kept.push_back(EscapeKey());
    engine::Rebound r = engine::Rebind(bindings, slot, control, Slots(), kept);
    Apply(bindings);

    const std::string name = SourceName(control);
    std::string notice = row.caption + "\n" + "新按键：" + name;
    std::string line = "Binding " + SlotLog(slot) + ": " + name;
    // The player is told which row lost the control and what that row has instead. An empty
    // givenBack is reported as a row with no control; otherwise the notice lists all its entries
    // and the log only the first.
    if (r.takenFrom) {
        const Row* other = RowOf(*r.takenFrom);
        notice += std::string("\n") + "原本用于：" + (other ? other->caption : r.takenFrom->name) + "\n" +
                  (r.givenBack.empty() ? std::string("那一项现在没有按键") : "那一项改为：" + SourceNames(r.givenBack));
        line += " (taken from " + SlotLog(*r.takenFrom) + ", which now has " +
                (r.givenBack.empty() ? std::string("none") : SourceName(r.givenBack.front())) + ")";
    }
    if (notice_) notice_->text = notice;
    engine::Log::Info(line);
}

void BindingsMenu::ResetToDefaults() {
    Apply(defaults_);
    if (notice_) notice_->text = "已恢复默认按键";
    engine::Log::Info("Bindings reset to the defaults");
}

void BindingsMenu::Apply(const engine::InputBindings& bindings) {
    // Must come before Refresh, which reads the cell texts from the live bindings and not from the
    // argument.
    Rt().actions().SetBindings(bindings);
    engine::PlayerBindings::Save(defaults_, bindings, engine::PlayerBindings::FileIn(Rt().config().dataDir));
    Refresh();
}
