/*
 * Keeps one persistent object that gives access to the input actions and shows or hides the touch
 * controls. References to a scene's buttons, labels and player are looked up by
 * RefreshSceneReferences on waking and after each scene load, and Update sets the controls from
 * them every frame. Idle scenes skip both steps.
 */
#include "game/player/PlayerInput.h"

#include <array>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"
#include "game/dialogue/DialogueBoxController.h"

REGISTER_COMPONENT(PlayerInput);

using engine::Rt;

namespace {
// Build indices, so reordering the scenes in the build means changing this list too. Index 2, for
// instance, is not in it and gets the controls.
constexpr std::array<int, 5> kIdleScenes = {0, 1, 7, 8, 9};

// The actions and axes the game reads: the bindings file must bind exactly these. Declared
// while the program starts, before any runtime reads the file.
const bool kInputNamesDeclared = [] {
    engine::InputBindings::Declare({"GInteract", "ChangeItem", "Attack", "AddDesktop", "Pause"},
                                   {"Horizontal", "Vertical", "RotateHorizontal", "RotateVertical"});
    return true;
}();
}  // namespace

bool PlayerInput::IsIdleScene(int buildIndex) {
    for (int i : kIdleScenes)
        if (i == buildIndex) return true;
    return false;
}

// Null until the action layer is ready, so callers have to test the result each time they use it.
engine::InputActions* PlayerInput::Player() const {
    engine::InputActions& a = Rt().actions();
    return a.ready() ? &a : nullptr;
}

void PlayerInput::Awake() {
    // A further copy destroys its object and leaves the first as Instance. It still subscribes
    // below, and its OnDestroy takes that subscription back.
    if (Instance && Instance.get() != this) {
        Rt().Destroy(gameObject());
    } else {
        Instance = this;
        Rt().DontDestroyOnLoad(gameObject());
    }
    RefreshSceneReferences();
    sceneLoaded_ = Rt().scenes().sceneLoaded.Subscribe(this, &PlayerInput::OnSceneLoaded);
}

void PlayerInput::OnDestroy() { Rt().scenes().sceneLoaded.Unsubscribe(sceneLoaded_); }

void PlayerInput::RefreshSceneReferences() {
    // In an idle scene the references keep their previous values; Update returns early there as
    // well and does not use them.
    if (IsIdleScene(Rt().scenes().activeScene().buildIndex)) return;
    engine::GameObject* text = Rt().Find("InteractText");
    engine::GameObject* interact = Rt().Find("Interact Button");
    engine::GameObject* change = Rt().Find("Change Item Button");
    engine::GameObject* inv = Rt().Find("Inventory");
    interactText = text ? text->GetComponent<engine::Label>() : nullptr;
    interactButton = interact ? interact->GetComponent<engine::TouchButton>() : nullptr;
    changeItemButton = change ? change->GetComponent<engine::TouchButton>() : nullptr;
    inventory = inv ? inv->GetComponent<Inventory>() : nullptr;
    touchControls = Rt().Find("Touch Controls");
    walkControls = Rt().Find("Walk Controls");
    // The leading :: is needed because inside this class Player names the method.
    playerCharacter = Rt().FindObjectOfType<::Player>();
}

void PlayerInput::Update() {
    if (IsIdleScene(Rt().scenes().activeScene().buildIndex)) return;
    UpdateTouchButtons();
    if (engine::InputActions* p = Player(); p && p->WasPressedThisFrame("AddDesktop")) Rt().adKit().CreateShortcut();
}

void PlayerInput::UpdateTouchButtons() {
    if (changeItemButton) {
        // With a single item there is nothing to switch to.
        changeItemButton->gameObject()->SetActive(inventory && inventory->Count() > 1);
    }
    // The button follows the prompt label, so it can be pressed only while an interaction is on
    // offer.
    if (interactButton) interactButton->gameObject()->SetActive(interactText && interactText->enabled());
    if (touchControls) touchControls->SetActive(Rt().input().lastDevice() == engine::InputDevice::Touch);
    // Nothing is drawn over the lines being read; the interact button (next line) sits above the box.
    // A seated player neither walks nor runs: getting up is the interact button's.
    if (walkControls) walkControls->SetActive(!DialogueBoxShown() && !PlayerSeated());
}

bool PlayerInput::PlayerSeated() const {
    using PlayerStates::PlayerFSMStateType;
    // Without a player the state is empty and equals none of the keys below, so the answer is
    // false.
    std::optional<PlayerFSMStateType> state = playerCharacter ? playerCharacter->CurrentStateKey() : std::nullopt;
    return state == PlayerFSMStateType::SITTING_INTRO || state == PlayerFSMStateType::SITTING_TALKING ||
           state == PlayerFSMStateType::SITTING_INTRO_TWO || state == PlayerFSMStateType::TV;
}

bool PlayerInput::DialogueBoxShown() {
    DialogueBoxController* dialogue = DialogueBoxController::instance.get();
    engine::Canvas* box = dialogue ? dialogue->dialogueBox.get() : nullptr;
    // Asks for the whole hierarchy, so a box under a switched-off parent counts as hidden.
    return box && box->gameObject()->activeInHierarchy();
}
