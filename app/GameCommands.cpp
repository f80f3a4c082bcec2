#include "app/GameCommands.h"

#include "app/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Widgets.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"

namespace app {

namespace {
using R = CommandResult;

Player* ThePlayer(ScriptRunner& sr) { return sr.runtime().FindObjectOfType<Player>(); }

bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

R Look(ScriptRunner& sr, const ScriptLine& l) {
    float yaw, pitch;
    if (!ParseFloat(l.args[0], yaw) || !ParseFloat(l.args[1], pitch)) return R::Failure("look needs two numbers");
    Player* p = ThePlayer(sr);
    if (!p || !p->playerMovement) return R::Failure("there is no player in this scene");
    PlayerMovement& m = *p->playerMovement;
    p->transform()->setEulerAngles({0, yaw, 0});
    m.cameraPitch = pitch;
    m.currentMouseDelta = m.currentMouseDeltaVelocity = glm::vec2(0);
    if (m.playerCamera) m.playerCamera->setLocalEulerAngles({pitch, 0, 0});
    return R::Next();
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
    if (label->text.find(l.text) == std::string::npos) return R::Failure("the prompt reads \"" + label->text + "\"");
    return R::Next();
}

R ExpectState(ScriptRunner& sr, const ScriptLine& l) {
    Player* p = ThePlayer(sr);
    if (!p) return R::Failure("there is no player in this scene");
    std::string now = p->CurrentStateName();
    return now == l.args[0] ? R::Next() : R::Failure("the player is in " + now);
}
}  // namespace

void RegisterGameCommands() {
    ScriptRunner::AddCommand("look", {2, 2, Look});
    ScriptRunner::AddCommand("expect-prompt", {0, -1, ExpectPrompt});
    ScriptRunner::AddCommand("expect-state", {1, 1, ExpectState});
}

}  // namespace app
