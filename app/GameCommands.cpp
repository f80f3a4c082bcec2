#include "app/GameCommands.h"

#include <cmath>

#include "app/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Widgets.h"
#include "game/dialogue/DialogueBoxController.h"
#include "game/player/Player.h"
#include "game/player/Inventory.h"
#include "game/player/PlayerMovement.h"
#include "engine/input/InputActions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace app {

namespace {
using R = CommandResult;

Player* ThePlayer(ScriptRunner& sr) { return sr.runtime().FindObjectOfType<Player>(); }

constexpr float kReach = 1;            // the interaction ray's length
constexpr float kArrivedAt = 0.4f;     // how near a walk-to point counts as there
constexpr double kWalkTimeout = 20;    // seconds: any room of the game is crossed in far less

// Sets the player's view directly: the body's yaw and the camera's pitch, with no smoothing left over.
void SetView(Player& p, float yaw, float pitch) {
    PlayerMovement& m = *p.playerMovement;
    p.transform()->setEulerAngles({0, yaw, 0});
    m.cameraPitch = pitch;
    m.currentMouseDelta = m.currentMouseDeltaVelocity = glm::vec2(0);
    if (m.playerCamera) m.playerCamera->setLocalEulerAngles({pitch, 0, 0});
}

// Turns the view so the eye looks at `target`.
void LookAt(Player& p, glm::vec3 target) {
    glm::vec3 eye = p.playerCamera ? p.playerCamera->transform()->position() : p.transform()->position();
    glm::vec3 d = target - eye;
    float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    SetView(p, glm::degrees(std::atan2(d.x, d.z)), -glm::degrees(std::atan2(d.y, horizontal)));
}

// The point to aim at on an object: the middle of its first enabled collider, or its position.
glm::vec3 AimPoint(engine::GameObject* go) {
    for (auto* c : go->GetComponentsInChildren<engine::Collider>())
        if (c->enabled() && !c->isTrigger) return c->bounds().center;
    return go->transform()->position();
}

R Look(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    if (!p || !p->playerMovement) return R::Failure("there is no player in this scene");
    SetView(*p, static_cast<float>(l.Number(0)), static_cast<float>(l.Number(1)));
    return R::Next();
}

R Goto(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    engine::GameObject* target = sr.runtime().Find(l.text);
    if (!p || !p->playerMovement) return R::Failure("there is no player in this scene");
    if (!target) return R::Failure("no active object named " + l.text);
    glm::vec3 aim = AimPoint(target);
    glm::vec3 from = p->transform()->position();
    // Close enough for the one-unit ray: just outside the object's bounds on the side we come from.
    glm::vec3 extents(0.05f);
    for (auto* c : target->GetComponentsInChildren<engine::Collider>())
        if (c->enabled() && !c->isTrigger) {
            extents = c->bounds().extents;
            break;
        }
    auto reachFrom = [&](const glm::vec3& side) {
        return std::abs(side.x) * extents.x + std::abs(side.z) * extents.z + 0.45f;
    };
    // Come from the player's side if the view is clear from there, else from the clearest side.
    glm::vec3 away(from.x - aim.x, 0, from.z - aim.z);
    away = glm::dot(away, away) > 1e-6f ? glm::normalize(away) : glm::vec3(0, 0, -1);
    std::vector<glm::vec3> sides = {away, {0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    std::stable_sort(sides.begin() + 1, sides.end(),
                     [&](const glm::vec3& a, const glm::vec3& b) { return glm::dot(a, away) > glm::dot(b, away); });
    for (const glm::vec3& side : sides) {
        float reach = reachFrom(side);
        p->transform()->setPosition({aim.x + side.x * reach, from.y, aim.z + side.z * reach});
        LookAt(*p, aim);
        glm::vec3 eye = p->playerCamera ? p->playerCamera->transform()->position() : p->transform()->position();
        auto hit = sr.runtime().physics().Raycast(eye, aim - eye, 1.5f);
        if (hit && hit->gameObject() && hit->gameObject()->transform()->IsChildOf(target->transform())) return R::Next();
    }
    float reach = reachFrom(away);
    p->transform()->setPosition({aim.x + away.x * reach, from.y, aim.z + away.z * reach});
    LookAt(*p, aim);
    return R::Next();
}

// Whether the interaction ray from where the player stands reaches `target`.
bool InReach(ScriptRunner& sr, Player& p, engine::GameObject* target) {
    glm::vec3 eye = p.playerCamera ? p.playerCamera->transform()->position() : p.transform()->position();
    glm::vec3 aim = AimPoint(target);
    auto hit = sr.runtime().physics().Raycast(eye, aim - eye, kReach);
    return hit && hit->gameObject() && hit->gameObject()->transform()->IsChildOf(target->transform());
}

// A point on the floor plan, at eye height, so a walk to it looks straight ahead.
glm::vec3 LevelWithEye(Player& p, glm::vec3 at) {
    at.y = p.playerCamera ? p.playerCamera->transform()->position().y : p.transform()->position().y;
    return at;
}

float HorizontalSpeed(Player& p) {
    glm::vec3 v = p.playerMovement->CurrentMovementVelocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Walks as a player does: face the goal and hold forward, let walls and furniture stop the body,
// let go once `arrived` says so and stand until the body has stopped. A player who is not free
// to walk (seated, idle before the first click) never arrives, and the line fails.
R WalkUntil(ScriptRunner& sr, engine::GameObject* target, glm::vec3 goal, std::function<bool(Player&)> arrived,
            const std::string& what) {
    Player* p = ThePlayer(sr);
    if (!p || !p->playerMovement) return R::Failure("there is no player in this scene");
    engine::Handle<Player> player(p);
    engine::Handle<engine::GameObject> aimAt(target);
    bool letGo = false;
    engine::Runtime* rt = &sr.runtime();
    return R::RunUntil(
        [=]() mutable {
            if (!player) return false;
            if (!letGo && arrived(*player)) {
                letGo = true;
                rt->actions().SetAxis("Vertical", 0);
            }
            if (letGo) return HorizontalSpeed(*player) < 0.05f;
            LookAt(*player, aimAt ? AimPoint(aimAt.get()) : LevelWithEye(*player, goal));
            rt->actions().SetAxis("Vertical", 1);
            return false;
        },
        kWalkTimeout, what);
}

R Walk(ScriptRunner& sr, const ScriptLine& l) {
    engine::GameObject* target = sr.runtime().Find(l.text);
    if (!target) return R::Failure("no active object named " + l.text);
    ScriptRunner* runner = &sr;
    engine::Handle<engine::GameObject> goal(target);
    return WalkUntil(
        sr, target, AimPoint(target), [runner, goal](Player& p) { return goal && InReach(*runner, p, goal.get()); },
        "did not come within reach of " + l.text);
}

R WalkTo(ScriptRunner& sr, const ScriptLine& l) {
    float x, z;
    if (!ParseNumber(l.args[0], x) || !ParseNumber(l.args[1], z)) return R::Failure("walk-to needs two numbers");
    glm::vec3 goal(x, 0, z);
    return WalkUntil(
        sr, nullptr, goal,
        [goal](Player& pl) {
            glm::vec3 at = pl.transform()->position();
            return std::hypot(at.x - goal.x, at.z - goal.z) < kArrivedAt;
        },
        "did not arrive at " + l.text);
}

R Use(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    engine::GameObject* target = sr.runtime().Find(l.text);
    if (!p || !p->playerMovement) return R::Failure("there is no player in this scene");
    if (!target) return R::Failure("no active object named " + l.text);
    LookAt(*p, AimPoint(target));
    sr.runtime().actions().Press("GInteract");
    return R::RunFrames(1);
}

R LookAtObject(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    engine::GameObject* target = sr.runtime().Find(l.text);
    if (!p || !p->playerMovement) return R::Failure("there is no player in this scene");
    if (!target) return R::Failure("no active object named " + l.text);
    LookAt(*p, AimPoint(target));
    return R::RunFrames(1);
}

const char* TypeName(InventoryItemType t) {
    switch (t) {
        case InventoryItemType::MILK: return "MILK";
        case InventoryItemType::CEREAL_BOX: return "CEREAL_BOX";
        case InventoryItemType::BOWL_NATURAL: return "BOWL_NATURAL";
        case InventoryItemType::BOWL_BONKEROO: return "BOWL_BONKEROO";
        case InventoryItemType::CASH: return "CASH";
        case InventoryItemType::WEAPON: return "WEAPON";
    }
    return "?";
}

R ExpectItem(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    if (!p || !p->inventory) return R::Failure("there is no player with an inventory in this scene");
    IInventoryItem* item = p->inventory->GetEquippedItem();
    std::string now = item ? TypeName(item->GetInventoryItemType()) : "none";
    return now == l.args[0] ? R::Next() : R::Failure("the equipped item is " + now);
}

R ExpectCount(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    if (!p || !p->inventory) return R::Failure("there is no player with an inventory in this scene");
    std::string now = std::to_string(p->inventory->Count());
    return now == l.args[0] ? R::Next() : R::Failure("the player carries " + now);
}

// The pose `mark` remembered: where the player stood and which way the body faced (degrees).
struct MarkedPose {
    glm::vec3 position{0};
    float yaw = 0;
    bool set = false;
};
MarkedPose& Marked() {
    static MarkedPose pose;
    return pose;
}

float Yaw(Player& p) {
    glm::vec3 f = p.transform()->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

R Mark(ScriptRunner& sr, const ScriptLine&) {
    Player* p = ThePlayer(sr);
    if (!p) return R::Failure("there is no player in this scene");
    Marked() = {p->transform()->position(), Yaw(*p), true};
    return R::Next();
}

// expect-moved METRES: the player stands at least that far (along the floor) from the mark.
R ExpectMoved(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    if (!p || !Marked().set) return R::Failure("no player, or no mark to measure from");
    glm::vec3 d = p->transform()->position() - Marked().position;
    float moved = std::sqrt(d.x * d.x + d.z * d.z);
    if (moved >= l.Number(0)) return R::Next();
    return R::Failure("the player moved " + std::to_string(moved) + " m since the mark");
}

// expect-turned DEGREES: the body faces at least that many degrees away from the mark.
R ExpectTurned(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    if (!p || !Marked().set) return R::Failure("no player, or no mark to measure from");
    float turned = std::abs(std::remainder(Yaw(*p) - Marked().yaw, 360.0f));
    if (turned >= l.Number(0)) return R::Next();
    return R::Failure("the player turned " + std::to_string(turned) + " degrees since the mark");
}

// Where the player stands and looks, for failure messages.
std::string Where(ScriptRunner& sr) {
    Player* p = ThePlayer(sr);
    if (!p || !p->playerCamera) return "";
    glm::vec3 at = p->transform()->position(), f = p->playerCamera->transform()->forward();
    char buf[160];
    std::snprintf(buf, sizeof buf, " (player at %.2f %.2f %.2f looking %.2f %.2f %.2f)", at.x, at.y, at.z, f.x, f.y, f.z);
    return buf;
}

R ExpectPrompt(ScriptRunner& sr, const ScriptLine& l) {
    engine::GameObject* go = sr.runtime().Find("InteractText");
    engine::Label* label = go ? go->GetComponent<engine::Label>() : nullptr;
    if (!label) return R::Failure("there is no prompt label (InteractText) in this scene");
    if (l.text.empty())
        return label->enabled() ? R::Failure("the prompt is on: \"" + label->text + "\"") : R::Next();
    if (!label->enabled()) return R::Failure("the prompt is off" + Where(sr));
    // What the player reads: the prompt in the language in use.
    std::string shown = sr.runtime().strings.Translate(label->text);
    if (shown.find(l.text) == std::string::npos) return R::Failure("the prompt reads \"" + shown + "\"");
    return R::Next();
}

// The dialogue box shows TEXT (typed so far, in the language in use).
R ExpectDialogue(ScriptRunner&, const ScriptLine& l) {
    DialogueBoxController* box = DialogueBoxController::instance.get();
    if (!box || !box->dialogueText) return R::Failure("there is no dialogue box in this scene");
    const std::string& shown = box->dialogueText->text;
    return shown.find(l.text) != std::string::npos ? R::Next() : R::Failure("the dialogue reads \"" + shown + "\"");
}

R ExpectState(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    if (!p) return R::Failure("there is no player in this scene");
    std::string now = p->CurrentStateName();
    return now == l.args[0] ? R::Next() : R::Failure("the player is in " + now);
}
}  // namespace

void RegisterGameCommands() {
    ScriptRunner::AddCommand("look", {2, 2, Look, {{0, -360, 360}, {1, -90, 90}}});
    ScriptRunner::AddCommand("expect-prompt", {0, -1, ExpectPrompt});
    ScriptRunner::AddCommand("expect-state", {1, 1, ExpectState});
    ScriptRunner::AddCommand("expect-dialogue", {1, -1, ExpectDialogue});
    ScriptRunner::AddCommand("goto", {1, -1, Goto});
    ScriptRunner::AddCommand("use", {1, -1, Use});
    ScriptRunner::AddCommand("look-at", {1, -1, LookAtObject});
    ScriptRunner::AddCommand("walk", {1, -1, Walk});
    ScriptRunner::AddCommand("walk-to", {2, 2, WalkTo});
    ScriptRunner::AddCommand("expect-item", {1, 1, ExpectItem});
    ScriptRunner::AddCommand("expect-count", {1, 1, ExpectCount});
    ScriptRunner::AddCommand("mark", {0, 0, Mark});
    ScriptRunner::AddCommand("expect-moved", {1, 1, ExpectMoved, {{0, 0, 1000}}});
    ScriptRunner::AddCommand("expect-turned", {1, 1, ExpectTurned, {{0, 0, 180}}});
}

}  // namespace app
