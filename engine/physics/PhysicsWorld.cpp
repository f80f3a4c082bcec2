#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/TriggerDispatch.h"

namespace engine {

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace {

Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }
Collider* ColliderOf(const btBroadphaseProxy* p) {
    return ColliderOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

btTransform Placed(const glm::vec3& p, const glm::quat& r) { return btTransform(ToBt(r), ToBt(p)); }

// Only pairs with a trigger in them are worth tracking; solid colliders do not respond.
struct TriggerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (ca->gameObject() == cb->gameObject()) return false;
        return IsTrigger(a) || IsTrigger(b);
    }
    // The flag as it was when the collider was last added, kept on the Bullet object.
    static bool IsTrigger(const btBroadphaseProxy* p) {
        return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex() == 1;
    }
};

using PairKey = std::pair<int64_t, int64_t>;

PairKey KeyOf(Collider* a, Collider* b) {
    int64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(const Time& t) : time(t), dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    const Time& time;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    TriggerPairFilter filter;
    std::vector<Collider*> colliders;
    // Added since the last sync: code usually sets the shape right after adding a collider.
    std::vector<Handle<Collider>> fresh;
    struct Pair {
        Handle<Collider> a, b;          // a has the lower instance id
        bool enteredA = false, enteredB = false;  // each side heard its enter
    };
    std::map<PairKey, Pair> pairs;
    uint64_t syncedEpoch = ~0ull;
    int64_t syncedFrame = -1;
    bool quiet = false;

    void Pose(Collider* c, bool checkShape);
    void Refresh(Collider* c);  // shape, trigger flag and pose
    void Sync();
    bool Accepts(const Collider* c, uint32_t mask, QueryTriggers triggers, bool hitTriggers) const;
    void Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
             QueryTriggers triggers, bool hitTriggers, bool all, std::vector<RaycastHit>& out);
    void Exit(const Pair& p) {
        if (quiet || !p.a || !p.b) return;
        if (p.enteredA) TriggerDispatch::Send(p.a->gameObject(), TriggerDispatch::Phase::Exit, p.b.get());
        if (p.enteredB && p.a && p.b) TriggerDispatch::Send(p.b->gameObject(), TriggerDispatch::Phase::Exit, p.a.get());
    }
    // Enter or stay for both sides of a pair that may end (or lose a side) during the calls.
    void Continue(const PairKey& key, TriggerDispatch::Phase phase) {
        for (int side = 0; side < 2; ++side) {
            auto it = pairs.find(key);
            if (it == pairs.end() || !it->second.a || !it->second.b) return;
            Pair& p = it->second;
            bool& entered = side == 0 ? p.enteredA : p.enteredB;
            if (phase == TriggerDispatch::Phase::Enter) entered = true;
            else if (!entered) continue;
            Collider* self = side == 0 ? p.a.get() : p.b.get();
            Collider* other = side == 0 ? p.b.get() : p.a.get();
            if (!quiet) TriggerDispatch::Send(self->gameObject(), phase, other);
        }
    }
};

PhysicsWorld::PhysicsWorld(const Time& time) : impl_(std::make_unique<Impl>(time)) {}

PhysicsWorld::~PhysicsWorld() {
    // Bullet must not outlive-reference objects: take every one out before the world goes.
    for (Collider* c : impl_->colliders) {
        impl_->world.removeCollisionObject(&c->body_->object);
        c->body_->inWorld = false;
        c->world_ = nullptr;
    }
    impl_->colliders.clear();
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

void PhysicsWorld::Impl::Pose(Collider* c, bool checkShape) {
    PhysicsBody& b = *c->body_;
    bool moved = !b.posed || c->transform()->LastChange() > b.stamp;
    if (!moved && !checkShape) return;
    glm::vec3 position, scale;
    glm::quat rotation;
    c->WorldPose(position, rotation, scale);
    ColliderShape spec = c->Shape(scale);
    bool reshaped = !b.shape || spec != b.spec;
    if (reshaped) {
        b.shape = BuildShape(spec);
        b.spec = std::move(spec);
        b.object.setCollisionShape(b.shape.get());
    }
    b.stamp = Transform::ChangeEpoch();
    b.posed = true;
    if (!moved && !reshaped) return;
    b.position = position;
    b.rotation = rotation;
    b.object.setWorldTransform(Placed(position, rotation));
    if (b.inWorld) world.updateSingleAabb(&b.object);
}

void PhysicsWorld::Impl::Refresh(Collider* c) {
    PhysicsBody& b = *c->body_;
    if (b.trigger != c->isTrigger) {
        // The pair filter read the old flag: let the broadphase start this one afresh.
        world.removeCollisionObject(&b.object);
        b.trigger = c->isTrigger;
        b.object.setUserIndex(b.trigger ? 1 : 0);
        world.addCollisionObject(&b.object);
    }
    Pose(c, true);
}

void PhysicsWorld::Impl::Sync() {
    uint64_t epoch = Transform::ChangeEpoch();
    bool newFrame = time.frameCount != syncedFrame;
    if (!newFrame && epoch == syncedEpoch && fresh.empty()) return;
    if (newFrame) {
        for (Collider* c : colliders) Refresh(c);
    } else {
        for (auto& h : fresh)
            if (Collider* c = h.get(); c && c->body_ && c->body_->inWorld) Refresh(c);
        if (epoch != syncedEpoch)
            for (Collider* c : colliders) Pose(c, false);
    }
    fresh.clear();
    syncedEpoch = epoch;
    syncedFrame = time.frameCount;
}

void PhysicsWorld::Add(Collider* c) {
    if (!c->body_) {
        c->body_ = std::make_unique<PhysicsBody>();
        c->body_->object.setUserPointer(c);
    }
    PhysicsBody& b = *c->body_;
    if (b.inWorld) return;
    impl_->Pose(c, true);
    b.trigger = c->isTrigger;
    b.object.setUserIndex(b.trigger ? 1 : 0);
    b.inWorld = true;
    b.index = impl_->colliders.size();
    impl_->colliders.push_back(c);
    impl_->world.addCollisionObject(&b.object);
    impl_->fresh.emplace_back(c);
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c->body_ || !c->body_->inWorld) return;
    PhysicsBody& b = *c->body_;
    impl_->world.removeCollisionObject(&b.object);
    b.inWorld = false;
    Collider* last = impl_->colliders.back();
    impl_->colliders[b.index] = last;
    last->body_->index = b.index;
    impl_->colliders.pop_back();

    // Its pairs end now, while both sides still exist; exits go out after the table is right.
    std::vector<Impl::Pair> ended;
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
        if (it->second.a == c || it->second.b == c) {
            ended.push_back(it->second);
            it = impl_->pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : ended) impl_->Exit(p);
}

void PhysicsWorld::BeforeSceneUnload() { impl_->quiet = true; }

void PhysicsWorld::FixedStep() {
    Impl& m = *impl_;
    m.quiet = false;
    m.Sync();
    m.world.computeOverlappingPairs();

    std::map<PairKey, std::pair<Collider*, Collider*>> now;
    btBroadphasePairArray& candidates = m.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < candidates.size(); ++i) {
        Collider* a = ColliderOf(candidates[i].m_pProxy0);
        Collider* b = ColliderOf(candidates[i].m_pProxy1);
        const PhysicsBody& ba = *a->body_;
        const PhysicsBody& bb = *b->body_;
        if (!ShapesOverlap(ba.shape.get(), ba.object.getWorldTransform(), bb.shape.get(), bb.object.getWorldTransform()))
            continue;
        if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
        now.emplace(KeyOf(a, b), std::make_pair(a, b));
    }

    std::vector<Impl::Pair> exits;
    std::vector<PairKey> enters, stays;
    for (auto it = m.pairs.begin(); it != m.pairs.end();) {
        if (!now.count(it->first)) {
            exits.push_back(it->second);
            it = m.pairs.erase(it);
        } else {
            stays.push_back(it->first);
            ++it;
        }
    }
    for (auto& [key, ab] : now)
        if (!m.pairs.count(key)) {
            m.pairs.emplace(key, Impl::Pair{ab.first, ab.second});
            enters.push_back(key);
        }

    // Callbacks may switch colliders off, which ends their pairs at once: each call checks
    // that its pair still stands.
    for (auto& p : exits) m.Exit(p);
    for (auto& key : enters) m.Continue(key, TriggerDispatch::Phase::Enter);
    for (auto& key : stays) m.Continue(key, TriggerDispatch::Phase::Stay);
}

bool PhysicsWorld::Impl::Accepts(const Collider* c, uint32_t mask, QueryTriggers triggers, bool hitTriggers) const {
    if (!(mask & (1u << (c->gameObject()->layer() & 31)))) return false;
    if (!c->isTrigger) return true;
    if (triggers == QueryTriggers::UseGlobal) return hitTriggers;
    return triggers == QueryTriggers::Collide;
}

namespace {

struct RayCandidates : btBroadphaseRayCallback {
    std::function<void(Collider*)> visit;
    bool process(const btBroadphaseProxy* proxy) override {
        visit(ColliderOf(proxy));
        return true;
    }
};

struct AabbCandidates : btBroadphaseAabbCallback {
    std::vector<Collider*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(ColliderOf(proxy));
        return true;
    }
};

}  // namespace

void PhysicsWorld::Impl::Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                             QueryTriggers triggers, bool hitTriggers, bool all, std::vector<RaycastHit>& out) {
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return;
    glm::vec3 dir = direction / len;
    Sync();
    if (colliders.empty()) return;
    // An unlimited ray only needs to reach past everything there is.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float reach = glm::length(glm::max(glm::abs(ToGlm(lo) - origin), glm::abs(ToGlm(hi) - origin))) + 1.0f;
    float limit = std::min(maxDistance, reach);

    RayCandidates cb;
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    // The broadphase drops boxes that begin exactly at its end: give it a little more.
    float pad = 1e-3f + limit * 1e-4f;
    cb.m_lambda_max = limit + pad;
    float nearest = limit;
    cb.visit = [&](Collider* c) {
        if (!Accepts(c, mask, triggers, hitTriggers)) return;
        float t;
        glm::vec3 n;
        if (!RayShape(*c->body_, origin, dir, nearest, t, n)) return;
        RaycastHit hit{origin + dir * t, n, t, c};
        if (all) {
            out.push_back(hit);
        } else if (out.empty() || t < out[0].distance ||
                   (t == out[0].distance && c->GetInstanceID() < out[0].collider->GetInstanceID())) {
            out.assign(1, hit);
            nearest = t;
        }
    };
    broadphase.rayTest(ToBt(origin), ToBt(origin + dir * (limit + pad)), cb);
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->GetInstanceID() < y.collider->GetInstanceID();
    });
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    impl_->Ray(origin, direction, maxDistance, layerMask, triggers, queriesHitTriggers, false, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    impl_->Ray(origin, direction, maxDistance, layerMask, triggers, queriesHitTriggers, true, hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation, uint32_t layerMask,
                                                QueryTriggers triggers) {
    Impl& m = *impl_;
    m.Sync();
    ColliderShape spec;
    spec.halfExtents = glm::abs(halfExtents);
    auto query = BuildShape(spec);
    btTransform placed = Placed(center, glm::normalize(orientation));
    Bounds area = ShapeBounds(spec, center, glm::normalize(orientation));
    AabbCandidates cb;
    m.broadphase.aabbTest(ToBt(area.min()), ToBt(area.max()), cb);
    std::vector<Collider*> out;
    for (Collider* c : cb.found) {
        if (!m.Accepts(c, layerMask, triggers, queriesHitTriggers)) continue;
        const PhysicsBody& b = *c->body_;
        if (ShapesOverlap(query.get(), placed, b.shape.get(), b.object.getWorldTransform())) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace {

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const GameObject* ignore, const btVector3& dir)
        : ClosestConvexResultCallback(from, to), ignore_(ignore), dir_(dir) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = ColliderOf(proxy);
        if (c->isTrigger) return false;
        return !ignore_ || !c->transform()->IsChildOf(ignore_->transform());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir_) > -1e-4f) return m_closestHitFraction;  // moving away from it
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const GameObject* ignore_;
    btVector3 dir_;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::CapsuleSweep(const glm::vec3& center, float radius, float halfSegment,
                                                     const glm::vec3& motion, const GameObject* ignore) {
    float len = glm::length(motion);
    if (!(len > 1e-7f)) return std::nullopt;
    impl_->Sync();
    btCapsuleShape capsule(radius, 2 * halfSegment);
    btTransform from(btQuaternion::getIdentity(), ToBt(center));
    btTransform to(btQuaternion::getIdentity(), ToBt(center + motion));
    SweepCallback cb(from.getOrigin(), to.getOrigin(), ignore, ToBt(motion / len));
    impl_->world.convexSweepTest(&capsule, from, to, cb, 0);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.distance = cb.m_closestHitFraction * len;
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.collider = ColliderOf(cb.m_hitCollisionObject);
    return hit;
}

}  // namespace engine
