#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/ShapeOverlap.h"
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

PlacedShape PlacedOf(const PhysicsBody& b) { return {b.spec, b.shape.get(), b.object.getWorldTransform()}; }

bool LayersMeet(const Collider* a, const Collider* b) {
    return Layers::Collide(a->gameObject()->layer(), b->gameObject()->layer());
}

// Only pairs with a trigger in them, on layers that meet, are worth tracking; solid colliders
// do not respond. The broadphase asks for every pair of overlapping boxes after each move (a
// bunched crowd's boxes overlap by the thousand), so the layers ride on the proxies and most
// pairs are turned down without a look at their colliders.
struct TriggerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        if (!IsTrigger(a) && !IsTrigger(b)) return false;
        return ColliderOf(a)->gameObject() != ColliderOf(b)->gameObject();
    }
    // The flag as it was when the collider was last added, kept on the Bullet object.
    static bool IsTrigger(const btBroadphaseProxy* p) {
        return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex() == 1;
    }
};

// A pair by the instance ids of its colliders, the lower first.
struct PairKey {
    int64_t low = 0, high = 0;
    auto operator<=>(const PairKey&) const = default;
};

PairKey KeyOf(const Collider* a, const Collider* b) {
    int64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// A query box's bounds test against a broadphase node.
bool Meets(const btDbvtAabbMm& v, const btVector3& lo, const btVector3& hi) {
    const btVector3& a = v.Mins();
    const btVector3& b = v.Maxs();
    return a.x() <= hi.x() && b.x() >= lo.x() && a.y() <= hi.y() && b.y() >= lo.y() && a.z() <= hi.z() &&
           b.z() >= lo.z();
}

// At most this many colliders on a query's layers are tested one by one instead of walking the
// broadphase (the chase asks for the one player in a box around the whole street).
constexpr size_t kFewColliders = 16;

// A step's pair lists have room for this many pairs per collider from the moment the colliders
// join (a spawn), so a crowd closing in never grows them mid-chase. A street of chasers holds
// about one standing pair per collider.
constexpr size_t kPairsPerCollider = 4;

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
    std::array<std::vector<Collider*>, Layers::kCount> byLayer;
    // Added since the last sync: code usually sets the shape right after adding a collider.
    std::vector<Handle<Collider>> fresh;
    struct Pair {
        PairKey key;
        Handle<Collider> a, b;                    // a has the lower instance id
        bool enteredA = false, enteredB = false;  // each side heard its enter
    };
    struct Touch {
        PairKey key;
        Collider *a, *b;
    };
    // The standing pairs by key, and this step's working lists: kept from step to step so a
    // steady step allocates nothing.
    std::vector<Pair> pairs, nextPairs, exits;
    std::vector<Touch> touching;
    std::vector<PairKey> enters, stays;
    std::vector<const btDbvtNode*> stack;
    uint64_t syncedEpoch = ~0ull;
    uint64_t syncedLayers = ~0ull;
    uint64_t syncedMatrix = Layers::MatrixEpoch();
    int64_t syncedFrame = -1;
    bool quiet = false;

    void Pose(Collider* c, bool checkShape);
    void Refresh(Collider* c);  // shape, trigger flag and pose
    void Readd(Collider* c);    // the broadphase proposes its pairs afresh
    void Enter(Collider* c);    // into the broadphase, with its layer's matrix row
    void File(Collider* c);     // into the list of its layer
    void Unfile(Collider* c);
    void Sync();
    void MakeRoomForPairs();
    bool Accepts(const Collider* c, uint32_t mask, QueryTriggers triggers, bool hitTriggers) const;
    template <class F>
    void VisitBox(const btVector3& lo, const btVector3& hi, uint32_t mask, F&& visit);
    void Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
             QueryTriggers triggers, bool hitTriggers, std::vector<RaycastHit>* all, std::optional<RaycastHit>& nearest);
    Pair* Find(const PairKey& key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, const PairKey& k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? &*it : nullptr;
    }
    void Exit(const Pair& p) {
        if (quiet || !p.a || !p.b) return;
        if (p.enteredA) TriggerDispatch::Send(p.a->gameObject(), TriggerDispatch::Phase::Exit, p.b.get());
        if (p.enteredB && p.a && p.b) TriggerDispatch::Send(p.b->gameObject(), TriggerDispatch::Phase::Exit, p.a.get());
    }
    // Enter or stay for both sides of a pair that may end (or lose a side) during the calls.
    void Continue(const PairKey& key, TriggerDispatch::Phase phase) {
        for (int side = 0; side < 2; ++side) {
            Pair* p = Find(key);
            if (!p || !p->a || !p->b) return;
            bool& entered = side == 0 ? p->enteredA : p->enteredB;
            if (phase == TriggerDispatch::Phase::Enter) entered = true;
            else if (!entered) continue;
            Collider* self = side == 0 ? p->a.get() : p->b.get();
            Collider* other = side == 0 ? p->b.get() : p->a.get();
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
    glm::vec3 position = b.position, scale = b.scale;
    glm::quat rotation = b.rotation;
    if (moved) c->WorldPose(position, rotation, scale);
    bool reshaped = !b.shape || !c->ShapeIs(b.spec, scale);
    if (reshaped) {
        b.spec = c->Shape(scale);
        b.shape = BuildShape(b.spec);
        b.object.setCollisionShape(b.shape.get());
    }
    b.stamp = Transform::ChangeEpoch();
    b.posed = true;
    if (!moved && !reshaped) return;
    b.position = position;
    b.rotation = rotation;
    b.scale = scale;
    b.object.setWorldTransform(Placed(position, rotation));
    if (b.inWorld) world.updateSingleAabb(&b.object);
}

void PhysicsWorld::Impl::Enter(Collider* c) {
    PhysicsBody& b = *c->body_;
    world.addCollisionObject(&b.object, static_cast<int>(1u << b.layer), static_cast<int>(Layers::CollisionMask(b.layer)));
}

void PhysicsWorld::Impl::Readd(Collider* c) {
    world.removeCollisionObject(&c->body_->object);
    Enter(c);
}

void PhysicsWorld::Impl::Refresh(Collider* c) {
    PhysicsBody& b = *c->body_;
    if (b.trigger != c->isTrigger) {
        // The pair filter read the old flag: let the broadphase start this one afresh.
        b.trigger = c->isTrigger;
        b.object.setUserIndex(b.trigger ? 1 : 0);
        Readd(c);
    }
    Pose(c, true);
}

void PhysicsWorld::Impl::File(Collider* c) {
    PhysicsBody& b = *c->body_;
    b.layer = c->gameObject()->layer() & 31;
    auto& list = byLayer[static_cast<size_t>(b.layer)];
    b.layerIndex = list.size();
    list.push_back(c);
}

void PhysicsWorld::Impl::Unfile(Collider* c) {
    PhysicsBody& b = *c->body_;
    auto& list = byLayer[static_cast<size_t>(b.layer)];
    Collider* last = list.back();
    list[b.layerIndex] = last;
    last->body_->layerIndex = b.layerIndex;
    list.pop_back();
}

void PhysicsWorld::Impl::MakeRoomForPairs() {
    const size_t wanted = kPairsPerCollider * colliders.size();
    if (pairs.capacity() >= wanted) return;
    for (auto* list : {&pairs, &nextPairs, &exits}) list->reserve(2 * wanted);
    touching.reserve(2 * wanted);
    enters.reserve(2 * wanted);
    stays.reserve(2 * wanted);
}

void PhysicsWorld::Impl::Sync() {
    uint64_t epoch = Transform::ChangeEpoch();
    bool newFrame = time.frameCount != syncedFrame;
    if (uint64_t matrix = Layers::MatrixEpoch(); matrix != syncedMatrix) {
        // Which layers meet changed: every proxy takes its row afresh, and its pairs with it.
        syncedMatrix = matrix;
        for (Collider* c : colliders) Readd(c);
    }
    if (uint64_t layers = GameObject::LayerEpoch(); layers != syncedLayers) {
        syncedLayers = layers;
        for (Collider* c : colliders)
            if (c->body_->layer != (c->gameObject()->layer() & 31)) {
                Unfile(c);
                File(c);
                Readd(c);  // pairs the old layer ruled out may stand now
            }
    }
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
    impl_->File(c);
    impl_->Enter(c);
    impl_->fresh.emplace_back(c);
    impl_->MakeRoomForPairs();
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
    impl_->Unfile(c);

    // Its pairs end now, while both sides still exist; exits go out after the table is right.
    std::vector<Impl::Pair> ended;
    std::erase_if(impl_->pairs, [&](const Impl::Pair& p) {
        if (p.a != c && p.b != c) return false;
        ended.push_back(p);
        return true;
    });
    for (auto& p : ended) impl_->Exit(p);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { Layers::IgnoreLayerCollision(a, b, ignore); }

void PhysicsWorld::BeforeSceneUnload() { impl_->quiet = true; }

void PhysicsWorld::FixedStep() {
    Impl& m = *impl_;
    m.quiet = false;
    m.Sync();
    m.world.computeOverlappingPairs();

    m.touching.clear();
    btBroadphasePairArray& candidates = m.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < candidates.size(); ++i) {
        Collider* a = ColliderOf(candidates[i].m_pProxy0);
        Collider* b = ColliderOf(candidates[i].m_pProxy1);
        if (!LayersMeet(a, b) || !PlacedShapesOverlap(PlacedOf(*a->body_), PlacedOf(*b->body_))) continue;
        if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
        m.touching.push_back({KeyOf(a, b), a, b});
    }
    std::sort(m.touching.begin(), m.touching.end(), [](const Impl::Touch& x, const Impl::Touch& y) { return x.key < y.key; });

    // Both lists in key order: one walk tells the pairs that ended, stayed and began.
    m.exits.clear();
    m.enters.clear();
    m.stays.clear();
    m.nextPairs.clear();
    size_t i = 0, j = 0;
    while (i < m.pairs.size() || j < m.touching.size()) {
        if (j == m.touching.size() || (i < m.pairs.size() && m.pairs[i].key < m.touching[j].key)) {
            m.exits.push_back(m.pairs[i++]);
        } else if (i == m.pairs.size() || m.touching[j].key < m.pairs[i].key) {
            const Impl::Touch& t = m.touching[j++];
            m.nextPairs.push_back({t.key, t.a, t.b});
            m.enters.push_back(t.key);
        } else {
            m.nextPairs.push_back(m.pairs[i++]);
            m.stays.push_back(m.touching[j++].key);
        }
    }
    std::swap(m.pairs, m.nextPairs);

    // Callbacks may switch colliders off, which ends their pairs at once: each call checks
    // that its pair still stands.
    for (auto& p : m.exits) m.Exit(p);
    for (auto& key : m.enters) m.Continue(key, TriggerDispatch::Phase::Enter);
    for (auto& key : m.stays) m.Continue(key, TriggerDispatch::Phase::Stay);
}

bool PhysicsWorld::Impl::Accepts(const Collider* c, uint32_t mask, QueryTriggers triggers, bool hitTriggers) const {
    if (!(mask & (1u << (c->gameObject()->layer() & 31)))) return false;
    if (!c->isTrigger) return true;
    if (triggers == QueryTriggers::UseGlobal) return hitTriggers;
    return triggers == QueryTriggers::Collide;
}

// Every collider on the mask's layers whose broadphase box meets [lo, hi], each once. A mask
// that picks out a few colliders is answered from the layer lists, without walking the tree.
template <class F>
void PhysicsWorld::Impl::VisitBox(const btVector3& lo, const btVector3& hi, uint32_t mask, F&& visit) {
    size_t few = 0;
    for (int l = 0; l < Layers::kCount; ++l)
        if (mask & (1u << l)) few += byLayer[static_cast<size_t>(l)].size();
    if (few <= kFewColliders) {
        for (int l = 0; l < Layers::kCount; ++l) {
            if (!(mask & (1u << l))) continue;
            for (Collider* c : byLayer[static_cast<size_t>(l)]) {
                const btBroadphaseProxy* p = c->body_->object.getBroadphaseHandle();
                if (p->m_aabbMin.x() <= hi.x() && p->m_aabbMax.x() >= lo.x() && p->m_aabbMin.y() <= hi.y() &&
                    p->m_aabbMax.y() >= lo.y() && p->m_aabbMin.z() <= hi.z() && p->m_aabbMax.z() >= lo.z())
                    visit(c);
            }
        }
        return;
    }
    // Bullet's own box walk allocates its stack each call; this one keeps it.
    for (const btDbvt& set : broadphase.m_sets) {
        if (!set.m_root) continue;
        stack.clear();
        stack.push_back(set.m_root);
        while (!stack.empty()) {
            const btDbvtNode* n = stack.back();
            stack.pop_back();
            if (!Meets(n->volume, lo, hi)) continue;
            if (n->isinternal()) {
                stack.push_back(n->childs[0]);
                stack.push_back(n->childs[1]);
            } else if (Collider* c = ColliderOf(static_cast<const btBroadphaseProxy*>(n->data));
                       mask & (1u << (c->gameObject()->layer() & 31))) {
                visit(c);
            }
        }
    }
}

namespace {

template <class F>
struct RayCandidates : btBroadphaseRayCallback {
    explicit RayCandidates(F& f) : visit(f) {}
    F& visit;
    bool process(const btBroadphaseProxy* proxy) override {
        visit(ColliderOf(proxy));
        return true;
    }
};

bool Before(const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceID() < y.collider->GetInstanceID();
}

}  // namespace

void PhysicsWorld::Impl::Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                             QueryTriggers triggers, bool hitTriggers, std::vector<RaycastHit>* all,
                             std::optional<RaycastHit>& best) {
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

    float nearest = limit;
    auto visit = [&](Collider* c) {
        if (!Accepts(c, mask, triggers, hitTriggers)) return;
        float t;
        glm::vec3 n;
        if (!RayShape(*c->body_, origin, dir, nearest, t, n)) return;
        RaycastHit hit{origin + dir * t, n, t, c};
        if (all) {
            all->push_back(hit);
        } else if (!best || Before(hit, *best)) {
            best = hit;
            nearest = t;
        }
    };
    RayCandidates<decltype(visit)> cb(visit);
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    // The broadphase drops boxes that begin exactly at its end: give it a little more.
    float pad = 1e-3f + limit * 1e-4f;
    cb.m_lambda_max = limit + pad;
    broadphase.rayTest(ToBt(origin), ToBt(origin + dir * (limit + pad)), cb);
    if (all) std::sort(all->begin(), all->end(), Before);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers) {
    std::optional<RaycastHit> hit;
    impl_->Ray(origin, direction, maxDistance, layerMask, triggers, queriesHitTriggers, nullptr, hit);
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    std::optional<RaycastHit> unused;
    impl_->Ray(origin, direction, maxDistance, layerMask, triggers, queriesHitTriggers, &hits, unused);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation, uint32_t layerMask,
                                                QueryTriggers triggers) {
    std::vector<Collider*> out;
    OverlapBox(center, halfExtents, orientation, layerMask, triggers, out);
    return out;
}

void PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                              uint32_t layerMask, QueryTriggers triggers, std::vector<Collider*>& out) {
    Impl& m = *impl_;
    out.clear();
    m.Sync();
    ColliderShape spec;
    spec.halfExtents = glm::abs(halfExtents);
    btBoxShape query(ToBt(spec.halfExtents));
    query.setMargin(0);
    const glm::quat turned = glm::normalize(orientation);
    const btTransform placed = Placed(center, turned);
    const Bounds area = ShapeBounds(spec, center, turned);
    const PlacedShape box{spec, &query, placed};
    m.VisitBox(ToBt(area.min()), ToBt(area.max()), layerMask, [&](Collider* c) {
        if (m.Accepts(c, layerMask, triggers, queriesHitTriggers) && PlacedShapesOverlap(box, PlacedOf(*c->body_)))
            out.push_back(c);
    });
    std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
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
