/*
 * Plays named states on layers: each state's keyed tracks are written to the transform or to
 * components, and its name is handed as a clip to the IClipPose components beside it. Init builds
 * the layer table once, Play switches a layer to another state, and LateUpdate moves the clocks
 * on; these write values through Apply, which ends in PoseModels. They share layers_, which holds
 * indexes into the controller's states, so that list must not be reordered or shortened once the
 * table exists. Init and Play index by a state's layer unchecked and rely on the range Validate
 * enforces.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipPose.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Animator);
REGISTER_DATA_ASSET(AnimatorController);

namespace {
constexpr int kMaxLayers = 16;
}  // namespace

// Keys must be in rising time order; outside them the end values hold. Keys (0, 0) and (2, 10) at
// t 0.5 give u 0.25 and the value 2.5. Two keys at one time make a step: the earlier one counts at
// that time, the later one just after it.
float AnimTrack::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            float u = span > 0 ? (t - keys[i - 1].x) / span : 1;
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * u;
        }
    return keys.back().y;
}

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("speed", speed);
}

void CheckPlayedStates(const Animator* animator, std::initializer_list<std::string_view> states,
                       std::vector<std::string>& errors) {
    // A missing controller is reported by the animator's own Validate, so it adds no second error
    // here.
    if (!animator || !animator->controller) return;
    for (std::string_view state : states)
        if (!animator->HasState(std::string(state)))
            errors.push_back("animator has no state \"" + std::string(state) + "\"");
}

void Animator::Validate(std::vector<std::string>& errors) const {
    if (!controller) {
        errors.push_back("an Animator needs a controller");
        return;
    }
    // Layers index the animator's own table.
    for (auto& s : controller->states)
        if (s.layer < 0 || s.layer >= kMaxLayers)
            errors.push_back("state \"" + s.name + "\" is on layer " + std::to_string(s.layer) + "; layers go from 0 to " +
                             std::to_string(kMaxLayers - 1));
    // Written as a negated >= so that NaN is rejected too; blend < 0 would let it pass.
    if (!(controller->blend >= 0)) errors.push_back("the animator's blend must be 0 or more seconds");
    for (auto& tr : controller->transitions) {
        // An empty `from` stands for any state and is allowed; an empty `to` is looked up like any
        // other name.
        for (const std::string* name : {&tr.from, &tr.to})
            if ((name == &tr.to || !name->empty()) && !HasState(*name))
                errors.push_back("a transition names \"" + *name + "\", which is no state");
        if (!(tr.blend >= 0)) errors.push_back("the transition to \"" + tr.to + "\" must blend over 0 or more seconds");
    }
}

void Animator::Awake() { Init(); }

// Also on the first Play: a character's root may pose its body before the body's animator woke.
void Animator::Init() {
    // A filled table means Init has run: an Awake that comes after an early Play must not reset
    // the state already playing.
    if (!controller || !layers_.empty()) return;
    int maxLayer = 0;
    for (auto& s : controller->states) maxLayer = std::max(maxLayer, s.layer);
    layers_.assign(static_cast<size_t>(maxLayer + 1), {});
    for (size_t i = 0; i < controller->states.size(); ++i) {
        auto& l = layers_[static_cast<size_t>(controller->states[i].layer)];
        // The first state listed on a layer becomes its start. With states on layers 0 and 2 only,
        // the table has three entries and entry 1 stays at -1, which StateOf reports as no state.
        if (l.state < 0) l.state = static_cast<int>(i);
    }
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) Apply(l);
}

bool Animator::HasState(const std::string& state) const {
    if (!controller) return false;
    return std::any_of(controller->states.begin(), controller->states.end(), [&](auto& s) { return s.name == state; });
}

bool Animator::Play(const std::string& state) {
    Init();
    if (!controller || layers_.empty()) {
        Log::Warning("Animator on " + name() + " has no controller to play \"" + state + "\"");
        return false;
    }
    for (size_t i = 0; i < controller->states.size(); ++i)
        if (controller->states[i].name == state) {
            auto& l = layers_[static_cast<size_t>(controller->states[i].layer)];
            float fade = l.state >= 0 ? controller->BlendFor(controller->states[static_cast<size_t>(l.state)].name, state) : 0;
            // Only one outgoing clip is kept, so a Play during a fade drops the older clip and
            // fades from the state that was current. Requiring fade > 0 also keeps PoseModels from
            // dividing by a zero fadeLength.
            l.from = fade > 0 ? l.state : -1;
            // A state that does not loop can have run slightly past its end, so its time is cut
            // back to the length.
            l.fromTime = l.from >= 0 ? std::min(l.time, controller->states[static_cast<size_t>(l.state)].length) : 0;
            l.fade = 0;
            l.fadeLength = fade;
            l.state = static_cast<int>(i);
            l.time = 0;
            Apply(controller->states[i].layer);
            return true;
        }
    Log::Warning("Animator on " + name() + " has no state \"" + state + "\"");
    return false;
}

// Gives null for a layer out of range or without a state; the other methods test this before they
// index layers_.
const AnimState* Animator::StateOf(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
    int s = layers_[static_cast<size_t>(layer)].state;
    return s < 0 ? nullptr : &controller->states[static_cast<size_t>(s)];
}

std::string Animator::currentState(int layer) const {
    const AnimState* s = StateOf(layer);
    return s ? s->name : "";
}

float Animator::currentStateLength(int layer) const {
    const AnimState* s = StateOf(layer);
    return s ? s->length : 0;
}

float Animator::currentStateTime(int layer) const {
    return StateOf(layer) ? layers_[static_cast<size_t>(layer)].time : 0;
}

// Can end a little above 1 for a state that does not loop, as LateUpdate does not clamp the time:
// compare with >= 1, not == 1.
float Animator::normalizedTime(int layer) const {
    float len = currentStateLength(layer);
    return len > 0 ? currentStateTime(layer) / len : 0;
}

// A state's time `dt` later: round again if it loops, held at its end if not.
float Animator::StateTime(int state, float time, float dt) const {
    const AnimState& s = controller->states[static_cast<size_t>(state)];
    time += dt;
    // With length 2, time 1.9 and dt 0.2, a looping state comes to 0.1 and one that does not loop
    // stays at 2.
    return s.loop && s.length > 0 ? std::fmod(time, s.length) : std::min(time, std::max(s.length, 0.0f));
}

void Animator::LateUpdate() {
    float dt = Rt().time.deltaTime * speed;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        const AnimState* s = StateOf(l);
        if (!s) continue;
        auto& ls = layers_[static_cast<size_t>(l)];
        // Taken before the fade can end below: on the frame that ends it `from` is already -1, yet
        // a finished state still needs one last PoseModels to show its own clip alone.
        bool fading = ls.from >= 0;
        if (fading) {
            ls.fade += dt;
            ls.fromTime = StateTime(ls.from, ls.fromTime, dt);
            if (ls.fade >= ls.fadeLength) ls.from = -1;
        }
        // A finished state that does not loop has applied its last keys: leave the pose to others.
        if (!s->loop && ls.time >= s->length) {
            if (fading) PoseModels(l);
            continue;
        }
        // The end test above comes before this step, so the frame that crosses the end still
        // applies the last keys. Length 1 with dt 0.4 applies at 0.4, 0.8 and then 1.2, which
        // Apply clamps to 1; the next frame skips it.
        ls.time += dt;
        if (s->loop && s->length > 0) ls.time = std::fmod(ls.time, s->length);
        Apply(l);
    }
}

namespace {
int Axis(char c) { return c >= 'x' && c <= 'z' ? c - 'x' : -1; }
}  // namespace

void Animator::Apply(int layer) {
    const AnimState* s = StateOf(layer);
    if (!s) return;
    float t = std::min(layers_[static_cast<size_t>(layer)].time, s->length);
    Transform* tr = transform();
    for (auto& track : s->tracks) {
        float v = track.Evaluate(t);
        const std::string& p = track.property;
        // The exact size and a valid axis letter are both required, so a name like "position.w"
        // falls through to the components.
        if (p.size() == 10 && p.compare(0, 9, "position.") == 0 && Axis(p[9]) >= 0) {
            // The whole vector is read and one axis replaced, so axes without a track keep their
            // values.
            glm::vec3 pos = tr->localPosition();
            pos[Axis(p[9])] = v;
            tr->setLocalPosition(pos);
        } else if (p.size() == 7 && p.compare(0, 6, "euler.") == 0 && Axis(p[6]) >= 0) {
            glm::vec3 e = tr->localEulerAngles();
            e[Axis(p[6])] = v;
            tr->setLocalEulerAngles(e);
        } else if (p.size() == 7 && p.compare(0, 6, "scale.") == 0 && Axis(p[6]) >= 0) {
            glm::vec3 sc = tr->localScale();
            sc[Axis(p[6])] = v;
            tr->setLocalScale(sc);
        } else {
            // The first component that accepts the property takes it, so component order decides
            // when several could.
            for (auto& c : gameObject()->components())
                if (c->SetAnimatedFloat(p, v)) break;
        }
    }
    PoseModels(layer);
}

// A skinned model on the object takes the clip of the state's own name.
void Animator::PoseModels(int layer) {
    const AnimState* s = StateOf(layer);
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    float t = std::min(ls.time, s->length);
    ClipFade fade;
    // Progress is the share of the fade already passed: 0.1 s into 0.25 s is 0.4.
    if (ls.from >= 0) fade = {controller->states[static_cast<size_t>(ls.from)].name, ls.fromTime, ls.fade / ls.fadeLength};
    // The fade is a local passed by pointer, so a PoseClip must copy whatever it needs after it
    // returns.
    for (auto& c : gameObject()->components())
        if (auto* pose = dynamic_cast<IClipPose*>(c.get())) pose->PoseClip(layer, s->name, t, ls.from >= 0 ? &fade : nullptr);
}

}  // namespace engine
