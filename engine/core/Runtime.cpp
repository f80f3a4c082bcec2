/*
 * Owns the scene objects and drives each frame: clocks, fixed steps, queued Starts, Update,
 * sequences, LateUpdate, subsystems, then destruction, scene loading and the freeing of dead
 * objects. Objects enter through Adopt, which registers their components before waking them. They
 * leave in two stages: killing the tokens makes handles read none, and Compact frees the memory
 * later. Game hooks may create, destroy or switch objects while a loop here is running, so the
 * loops use snapshots or indexes and test the flags again after a call.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdKit.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenEffects.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
Runtime* current = nullptr;

// The sequence clock and the log clock point into the runtime's own time, so they change together
// with it and must be cleared before that runtime goes away.
void MakeCurrent(Runtime* rt) {
    current = rt;
    SequenceRunner::clock = rt ? &rt->time : nullptr;
    if (rt) Log::SetClock([rt] { return rt->time.time; });
    else Log::SetClock(nullptr);
}

// Visits a parent before its children. The child list is copied, so a visit that changes the
// hierarchy does not upset the loop.
template <class F>
void ForEachInTree(GameObject* go, F&& f) {
    f(go);
    auto children = go->transform()->children();
    for (Transform* c : children) ForEachInTree(c->gameObject(), f);
}
}  // namespace

Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)), random(config_.seed), sequences(time) {
    // Done before any service is built, so that code reached from their constructors finds this
    // runtime and log lines have a clock.
    MakeCurrent(this);
    assets_ = std::make_unique<Assets>(config_.assetsDir, config_.fallbackAssetsDirs);
    if (std::string error; !Layers::Load(*assets_, error)) Log::Error(error);
    store_ = std::make_unique<KeyValueStore>(config_.dataDir / "prefs.json");
    input_ = std::make_unique<Input>();
    actions_ = std::make_unique<InputActions>(input_.get());
    ui_ = std::make_unique<EventSystem>();
    audio_ = std::make_unique<AudioSystem>();
    physics_ = std::make_unique<PhysicsWorld>(time);
    renderSettings_ = std::make_unique<RenderSettings>();
    screenEffects_ = std::make_unique<ScreenEffects>(time);
    adKit_ = std::make_shared<LoggingAdKit>();
    scenes_ = std::make_unique<SceneManager>(*this);
    // Subsystem hooks run in the order of these calls, so in a fixed step navigation comes before
    // physics.
    AddSubsystem(audio_.get());
    navigation_ = std::make_unique<Navigation>(*this);
    AddSubsystem(navigation_.get());
    AddSubsystem(physics_.get());
}

Runtime::~Runtime() {
    // Tear-down code (OnDestroy) reaches this runtime, even when a newer one exists.
    Runtime* previous = current;
    MakeCurrent(this);
    sequences.Clear();
    physics_->BeforeSceneUnload();  // no trigger exits while everything goes
    // Tear down in reverse creation order, children with their roots. A snapshot: OnDestroy may
    // still create objects, which go with the rest below.
    std::vector<Handle<GameObject>> roots;
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it && (*it)->alive() && !(*it)->transform()->parent()) roots.emplace_back(it->get());
    for (auto& root : roots)
        if (GameObject* go = root.get()) DestroyObjectNow(go);
    objects_.clear();
    // Kept until the objects are gone: an OnDestroy that calls CreateObject needs scenes_ for the
    // active scene.
    scenes_.reset();
    // If a newer runtime was current it becomes current again; otherwise there is none.
    MakeCurrent(previous == this ? nullptr : previous);
}

Runtime& Runtime::Current() { return *current; }
Runtime* Runtime::CurrentOrNull() { return current; }

void Runtime::SetAdKit(std::shared_ptr<IAdKit> kit) { adKit_ = std::move(kit); }

void Runtime::RemoveSubsystem(Subsystem* s) { std::erase(subsystems_, s); }

GameObject* Runtime::CreateObject(std::string name) {
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* raw = one.back().get();
    Adopt(std::move(one), scenes_->activeScene().id);
    return raw;
}

GameObject* Runtime::Instantiate(const TemplateAsset& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent) {
    return scenes_->InstantiateTemplate(tmpl, position, rotation, parent);
}

void Runtime::Adopt(std::vector<std::unique_ptr<GameObject>> objects, int sceneId) {
    std::vector<GameObject*> added;
    for (auto& go : objects) {
        go->sceneId_ = sceneId;
        // All components of the batch join the registry before the first Awake below, so an Awake
        // can already look up those of its neighbours by type.
        for (auto& c : go->components_) instances_.Join(c.get());
        added.push_back(go.get());
        objects_.push_back(std::move(go));
    }
    // Awake/OnEnable once everything is in place, roots first, in file order.
    for (GameObject* go : added) {
        Transform* parent = go->transform()->parent();
        // Activate walks down the tree, so an object whose parent is in this batch is reached
        // through that parent. One placed under an older parent has to start its own walk.
        bool addedWithParent = parent && std::find(added.begin(), added.end(), parent->gameObject()) != added.end();
        if (!addedWithParent && go->activeInHierarchy()) Activate(go);
    }
}

void Runtime::AdoptComponent(Component* c) {
    instances_.Join(c);
    // Under an inactive owner nothing is called yet; Activate does the Awake later, when awoken_
    // is still false.
    if (c->owner_->activeInHierarchy()) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have disabled the component, switched its owner off or enabled the component
        // already, hence the fresh look at all three.
        if (c->enabled_ && c->owner_->activeInHierarchy() && !c->enabledCalled_) EnableComponent(c);
    }
}

void Runtime::Activate(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    // Components may add others while waking; index loop on purpose.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroyMarked_ && !c->alive()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            // Awake switched its own object off. The remaining components and the children wait
            // for a later Activate, where awoken_ keeps this Awake from running twice.
            if (!go->activeInHierarchy()) return;
        }
        if (c->enabled_ && !c->enabledCalled_) EnableComponent(c);
    }
    auto children = go->transform()->children();
    for (Transform* t : children)
        if (t->gameObject()->activeSelf_) Activate(t->gameObject());
}

void Runtime::Deactivate(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->enabledCalled_) DisableComponent(c);
        // Runs for disabled components too: DisableComponent does not stop sequences, so one may
        // still be going after its component was disabled.
        sequences.StopAll(c);
    }
    auto children = go->transform()->children();
    for (Transform* t : children)
        if (t->gameObject()->activeSelf_) Deactivate(t->gameObject());
}

void Runtime::EnableComponent(Component* c) {
    // Set before the hook, so that a disable from inside OnEnable is not ignored by
    // DisableComponent and gets its OnDisable.
    c->enabledCalled_ = true;
    instances_.OnEnabled(c);
    c->OnEnable();
    // A component switched off and on before its Start is queued twice; RunStarts skips the second
    // entry by started_.
    if (!c->started_) startQueue_.push_back(c);
}

void Runtime::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    instances_.OnDisabled(c);
    c->OnDisable();
}

void Runtime::Destroy(Object* target, float delay) {
    if (!target || !target->alive()) return;
    // Only the due time is noted, such as 12 for a delay of 2 at time 10. The target stays
    // unmarked until then, and if it is destroyed sooner the handle reads none and the entry is
    // dropped.
    if (delay > 0) {
        delayed_.push_back({Handle<Object>(target), time.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // The mark keeps a second Destroy before the end of the frame from queueing the object
        // again.
        if (go->destroyMarked_) return;
        go->destroyMarked_ = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->destroyMarked_) return;
        c->destroyMarked_ = true;
    }
    destroyQueue_.push_back(Handle<Object>(target));
}

void Runtime::DestroyImmediate(Object* target) {
    if (!target || !target->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(c);
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
    // Applied from the root down because UnloadScene picks roots by scene id and takes their
    // children along; marking a child alone would not save it.
    GameObject* root = go->transform()->root()->gameObject();
    ForEachInTree(root, [](GameObject* g) { g->sceneId_ = kPersistentScene; });
}

GameObject* Runtime::Find(std::string_view nameOrPath) const {
    // A plain name matches an active object at any depth, the first in creation order. For "A/B/C"
    // only a root named A counts, and B/C is looked up below it; if that fails, the search moves
    // on to the next root named A.
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& go : objects_) {
        if (!go || !go->alive() || !go->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (go->name() == nameOrPath) return go.get();
        } else if (!go->transform()->parent() && go->name() == first) {
            if (Transform* t = go->transform()->Find(nameOrPath.substr(slash + 1));
                t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::Objects() const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (go && go->alive()) out.push_back(go.get());
    return out;
}

size_t Runtime::ObjectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& g) { return g && g->alive(); }));
}

void Runtime::Step(double realDeltaTime) {
    time.frameCount++;
    time.unscaledDeltaTime = static_cast<float>(realDeltaTime);
    time.unscaledTime += realDeltaTime;
    time.deltaTime = static_cast<float>(realDeltaTime * time.timeScale);
    input_->SetFrameTime(time.unscaledDeltaTime);
    time.time += realDeltaTime * time.timeScale;

    // Fixed steps come before the Starts, and Tick skips components not yet started, so a
    // component gets its first FixedUpdate in the frame after its Start at the earliest.
    RunFixedSteps(realDeltaTime * time.timeScale);
    RunStarts();

    Tick(Component::kUpdateHook, &Component::Update);
    sequences.ResumeDue();
    Tick(Component::kLateHook, &Component::LateUpdate);
    for (Subsystem* s : subsystems_) s->LateFrame();
    for (Subsystem* s : subsystems_) s->Render();

    // Destruction waits until after rendering, so an object destroyed in Update still gets its
    // LateUpdate this frame. Compact comes last because it frees memory that the steps before it
    // may still touch.
    ProcessDestroys();
    scenes_->ProcessPendingLoad();
    input_->EndFrame();
    actions_->EndFrame();
    Compact();
}

void Runtime::RunFixedSteps(double scaledDeltaTime) {
    // In double precision: 0.02 s frames in float would now and then miss a step.
    fixedAccumulator_ += scaledDeltaTime;
    int steps = 0;
    // The small margin lets a sum that rounding left just short of a full step still count as one.
    while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime) {
        if (steps == Time::maxCatchUpSteps) {
            // The dropped time is not made up, so fixedTime falls behind time by that much.
            fixedAccumulator_ = 0;  // give up catching up after a long frame
            break;
        }
        fixedAccumulator_ -= Time::fixedDeltaTime;
        time.fixedTime += Time::fixedDeltaTime;
        time.inFixedStep = true;
        Tick(Component::kFixedHook, &Component::FixedUpdate);
        for (Subsystem* s : subsystems_) s->FixedStep();
        time.inFixedStep = false;
        ++steps;
    }
}

void Runtime::Tick(unsigned char hook, void (Component::*call)()) {
    // Components that join meanwhile wait for the next frame; those that leave read null (and
    // may be gone, so a slot is read again after each call).
    const auto& ticking = instances_.ticking();
    const size_t count = ticking.size();
    for (size_t i = 0; i < count; ++i) {
        // The list is indexed through a reference because a component joining during a call may
        // make it grow; count keeps the newcomers out of this pass.
        if (!(ticking[i].of->frameHooks & hook)) continue;
        Component* c = ticking[i].component;
        if (!c || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        (c->*call)();
        // A call can clear bits in frameHooks. When none is left, the registry is told and the
        // list is tidied at the end of the frame. The slot is compared first because c may have
        // been destroyed by its own call.
        if (ticking[i].component == c && !ticking[i].of->frameHooks) {
            instances_.ClassStoppedTicking();
            compactPending_ = true;
        }
    }
}

void Runtime::RunStarts() {
    // Moved out first, so components enabled by a Start go into a new queue and start next frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& h : queue) {
        Component* c = h.get();
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;  // started when next enabled
        if (MarkedForDestroy(c)) continue;       // on its way out: never starts
        c->started_ = true;
        c->Start();
    }
}

bool Runtime::MarkedForDestroy(const Component* c) {
    if (c->destroyMarked_) return true;
    // Destroy marks only the object it was given, so a component deeper in the tree learns of it
    // by walking up through the parents.
    for (const Transform* t = c->owner_->transform(); t; t = t->parent())
        if (t->gameObject()->destroyMarked_) return true;
    return false;
}

void Runtime::ProcessDestroys() {
    // Without a delay Destroy only marks and queues, so delayed_ does not grow under this loop,
    // and the targets now due go in the queue pass below.
    for (auto& d : delayed_)
        if (time.time + 1e-7 >= d.at && d.target) {
            Destroy(d.target.get());
            d.target.reset();
        }
    std::erase_if(delayed_, [](const Delayed& d) { return !d.target; });
    // An OnDestroy may call Destroy again; repeating until the queue is empty lets those targets
    // go in the same frame.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : queue) DestroyImmediate(h.get());
    }
}

void Runtime::DestroyComponentNow(Component* c) {
    if (!c->alive()) return;
    c->destroyMarked_ = true;
    if (c->enabledCalled_) DisableComponent(c);
    sequences.StopAll(c);
    if (c->awoken_) c->OnDestroy();
    // After OnDisable and OnDestroy, so handles to the component still work inside both hooks.
    c->KillToken();
    instances_.Leave(c);
    compactPending_ = true;
    auto& list = c->owner_->components_;
    // Looked up only now, since the hooks may have changed the list. Erasing frees the component
    // at once, unlike whole objects, which wait for Compact, so c must not be used afterwards.
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Runtime::DestroyObjectNow(GameObject* go) {
    if (!go->alive()) return;
    go->destroyMarked_ = true;
    std::vector<GameObject*> tree;
    ForEachInTree(go, [&](GameObject* g) { tree.push_back(g); });
    if (go->activeInHierarchy() && IsLive(go)) Deactivate(go);
    // OnDestroy may add components to the dying objects: index loops, and those go too.
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            sequences.StopAll(c);
            if (c->awoken_ && c->alive()) {
                c->destroyMarked_ = true;
                c->OnDestroy();
            }
        }
    // Tokens die only after the OnDestroy calls of the whole tree, so those hooks can still reach
    // one another through handles.
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            c->KillToken();
            instances_.Leave(c.get());
        }
        g->transform()->KillToken();
        g->KillToken();
    }
    // A surviving parent loses this child right away. Links inside the dead tree stay until
    // Compact cuts them.
    go->transform()->SetParent(nullptr, false);
    compactPending_ = true;
}

void Runtime::UnloadScene(int sceneId) {
    for (Subsystem* s : subsystems_) s->BeforeSceneUnload();
    // OnDestroy may create objects (in this scene still): an index loop takes them too.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        // Only roots are compared: children go with their root whatever their own scene id, and
        // trees moved to kPersistentScene do not match.
        if (go && go->alive() && go->sceneId_ == sceneId && !go->transform()->parent()) DestroyObjectNow(go);
    }
    Compact();
}

void Runtime::Compact() {
    if (!compactPending_) return;
    compactPending_ = false;
    instances_.Compact();
    // Dead objects are freed here; their children went with them.
    std::vector<std::unique_ptr<GameObject>> dead;
    for (auto& go : objects_)
        if (go && !go->alive()) dead.push_back(std::move(go));
    // Removes the slots emptied above and keeps the others in creation order, which Find and
    // Objects follow.
    std::erase(objects_, nullptr);
    // Detach children from dying parents before freeing, whatever the order.
    for (auto& go : dead) {
        auto children = go->transform()->children();
        for (Transform* c : children) c->parent_ = nullptr;
        go->transform()->children_.clear();
        if (Transform* p = go->transform()->parent()) std::erase(p->children_, go->transform());
        go->transform()->parent_ = nullptr;
    }
}

}  // namespace engine
