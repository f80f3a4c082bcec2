/*
 * Walks one object as an agent of the Detour crowd. Place snaps the object onto the mesh and takes
 * a crowd slot, Leave gives the slot up, and index_ tells the other methods whether there is one.
 * Request snaps a target to the mesh and hands it to the crowd. BeforeCrowdStep feeds outside
 * moves and the braking speed in, and AfterCrowdStep copies position and heading back out, so the
 * crowd's update belongs between the two.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(NavMeshAgent);

namespace {

constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// A transform further than this from where the crowd left it was moved by someone else.
constexpr float kMovedFromOutside = 0.01f;
constexpr int kMaxCorners = 64;

// The crowd works on a move request over its later updates; these are the states before it has a
// path or has failed.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

glm::vec3 Vec(const float* v) { return {v[0], v[1], v[2]}; }

// Ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15 along the
// path. The top speed comes in separately because braking lowers it below the speed field. The
// quality serves as the index of one of the crowd's avoidance parameter sets.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, AvoidanceQuality quality, float maxSpeed) {
    dtCrowdAgentParams params{};
    params.radius = a.radius;
    params.height = a.height;
    params.maxAcceleration = a.acceleration;
    params.maxSpeed = maxSpeed;
    params.collisionQueryRange = a.radius * 12;
    params.pathOptimizationRange = a.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = kSteering;
    params.obstacleAvoidanceType = static_cast<unsigned char>(quality);
    return params;
}

}  // namespace

// OnDisable clears nav_, so this acts only on an agent destroyed while still registered, which
// would otherwise leave its pointer behind.
NavMeshAgent::~NavMeshAgent() {
    if (!nav_) return;
    Leave();
    nav_->Unregister(this);
}

void NavMeshAgent::Fields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("angularSpeed", angularSpeed);
    v.Field("acceleration", acceleration);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("radius", radius);
    v.Field("height", height);
}

void NavMeshAgent::Validate(std::vector<std::string>& errors) const {
    if (radius <= 0 || height <= 0) errors.push_back("NavMeshAgent radius and height must be positive");
    if (speed < 0 || angularSpeed < 0 || acceleration < 0 || stoppingDistance < 0)
        errors.push_back("NavMeshAgent speed, angularSpeed, acceleration and stoppingDistance must not be negative");
}

// Without a Runtime nav_ stays null and the agent does nothing. Registering comes before Place
// because Place may call Grow, which places the agents again, this one with them.
void NavMeshAgent::OnEnable() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return;
    nav_ = &rt->navigation();
    nav_->Register(this);
    warned_ = false;
    hasDestination_ = false;
    Place();
}

void NavMeshAgent::OnDisable() {
    if (!nav_) return;
    Leave();
    nav_->Unregister(this);
    nav_ = nullptr;
    hasDestination_ = false;
}

// Half extents, with a floor of 1 so that small agents still find the mesh: radius 0.2 and height
// 2 give 1, 2, 1.
glm::vec3 NavMeshAgent::SearchExtents() const {
    const float across = std::max(radius * 2, 1.0f);
    return {across, std::max(height, 1.0f), across};
}

void NavMeshAgent::WarnOnce(std::string_view problem) {
    if (warned_) return;
    warned_ = true;
    Log::Warning("NavMeshAgent on \"" + gameObject()->name() + "\": " + std::string(problem));
}

// Overwrites index_ without freeing a slot, so an agent that has one must Leave first. The
// position is noted even when placing fails; BeforeCrowdStep then tries again only once the object
// has moved.
bool NavMeshAgent::Place() {
    index_ = -1;
    lastPosition_ = transform()->position();
    dtCrowd* crowd = nav_ ? nav_->crowd() : nullptr;
    if (!crowd) return false;  // no mesh yet; the next build places it
    glm::vec3 at;
    if (!nav_->mesh()->Nearest(lastPosition_, SearchExtents(), at)) {
        WarnOnce("not close enough to the navigation mesh");
        return false;
    }
    const dtCrowdAgentParams params = ParamsOf(*this, nav_->avoidanceQuality(), speed);
    const int index = crowd->addAgent(&at.x, &params);
    if (index < 0) {
        // Growing places every agent again, this one with them.
        if (nav_->Grow()) return index_ >= 0;
        if (!warned_)
            Log::Error("NavMeshAgent on \"" + gameObject()->name() + "\": the navigation crowd is full (" +
                       std::to_string(nav_->capacity()) + " agents, as the scene's NavMeshSettings caps it); it stays where it is");
        warned_ = true;
        return false;
    }
    index_ = index;
    transform()->setPosition(at);
    // Without this the snap onto the mesh could look like an outside move at the next
    // BeforeCrowdStep.
    lastPosition_ = at;
    // A destination kept from before is asked for again, and dropped if the mesh no longer has a
    // point near it.
    if (hasDestination_ && !Request(destination_)) hasDestination_ = false;
    return true;
}

// Keeps hasDestination_, so that a following Place can take up the old destination.
void NavMeshAgent::Leave() {
    if (index_ >= 0 && nav_ && nav_->crowd()) nav_->crowd()->removeAgent(index_);
    index_ = -1;
}

// Needs a valid index_. The destination is stored only once the crowd has accepted it, as the
// snapped point rather than the target passed in.
bool NavMeshAgent::Request(const glm::vec3& target) {
    glm::vec3 at;
    NavPolyRef ref = 0;
    if (!nav_->mesh()->Nearest(target, SearchExtents(), at, &ref)) return false;
    if (!nav_->crowd()->requestMoveTarget(index_, ref, &at.x)) return false;
    destination_ = at;
    hasDestination_ = true;
    return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (index_ < 0) {
        WarnOnce("SetDestination needs an enabled agent on the navigation mesh");
        return false;
    }
    return Request(target);
}

// The lookup comes before Leave, so a warp to a place off the mesh changes nothing. Clearing
// hasDestination_ keeps Place from asking for the old path again.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!nav_ || !nav_->mesh()) return false;
    glm::vec3 at;
    if (!nav_->mesh()->Nearest(position, SearchExtents(), at)) return false;
    Leave();
    hasDestination_ = false;
    transform()->setPosition(at);
    return Place();
}

bool NavMeshAgent::pathPending() const {
    return index_ >= 0 && hasDestination_ && Pending(nav_->crowd()->getAgent(index_)->targetState);
}

bool NavMeshAgent::isOnNavMesh() const {
    return index_ >= 0 && nav_->crowd()->getAgent(index_)->state != DT_CROWDAGENT_STATE_INVALID;
}

glm::vec3 NavMeshAgent::velocity() const {
    return index_ >= 0 ? Vec(nav_->crowd()->getAgent(index_)->vel) : glm::vec3(0);
}

// Adds the straight legs from corner to corner: from (0,0,0) by way of (3,0,0) to (3,0,4) gives 3
// + 4 = 7.
float NavMeshAgent::remainingDistance() const {
    if (index_ < 0 || !hasDestination_) return 0;
    dtCrowdAgent* agent = nav_->crowd()->getEditableAgent(index_);
    if (Pending(agent->targetState)) return std::numeric_limits<float>::infinity();
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    const int n = agent->corridor.findCorners(verts, flags, polys, kMaxCorners, nav_->mesh()->query(),
                                              &nav_->mesh()->filter());
    glm::vec3 from = Vec(agent->corridor.getPos());
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 corner = Vec(verts + i * 3);
        total += glm::distance(from, corner);
        from = corner;
    }
    // A full buffer without the end flag means the path goes on. The rest counts as one straight
    // line, so the result may fall short of the true length.
    if (n == kMaxCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END))
        total += glm::distance(from, Vec(agent->corridor.getTarget()));
    return total;
}

float NavMeshAgent::TopSpeed() const {
    if (isStopped) return 0;
    if (stoppingDistance <= 0 || !hasDestination_ || pathPending()) return speed;
    // Brake so as to come to rest where the stopping distance begins.
    const float left = std::max(remainingDistance() - stoppingDistance, 0.0f);
    // Speed v needs v²/(2a) to stop, hence the root. At acceleration 8 with 0.25 left the cap is
    // 2; a speed of 3.5 starts to drop at about 0.77 left.
    return std::min(speed, std::sqrt(2 * acceleration * left));
}

void NavMeshAgent::BeforeCrowdStep() {
    if (glm::distance(transform()->position(), lastPosition_) > kMovedFromOutside) {
        Leave();
        Place();
    }
    if (index_ < 0) return;
    // Braking lowers the top speed: the path, and the place in the crowd, stay.
    const dtCrowdAgentParams params = ParamsOf(*this, nav_->avoidanceQuality(), TopSpeed());
    // Sending the parameters at each step is also how changes to speed, radius or isStopped reach
    // the crowd.
    nav_->crowd()->updateAgentParameters(index_, &params);
}

void NavMeshAgent::AfterCrowdStep(float dt) {
    if (index_ < 0) return;
    const dtCrowdAgent* agent = nav_->crowd()->getAgent(index_);
    if (agent->state == DT_CROWDAGENT_STATE_INVALID) return;
    lastPosition_ = Vec(agent->npos);
    transform()->setPosition(lastPosition_);
    const glm::vec2 heading(agent->vel[0], agent->vel[2]);
    // Below 0.01 units a second the direction means little, so the object keeps its facing.
    if (glm::dot(heading, heading) < 1e-4f) return;
    const glm::vec3 forward = transform()->forward();
    const float current = std::atan2(forward.x, forward.z);
    // The remainder picks the shorter way round: from 170 to -170 degrees the difference of -340
    // becomes 20.
    const float turn = std::remainder(std::atan2(heading.x, heading.y) - current, 2 * glm::pi<float>());
    // The most it may turn in this step: 120 degrees a second over 0.02 seconds is 2.4 degrees.
    const float step = glm::radians(angularSpeed) * dt;
    const float yaw = current + std::clamp(turn, -step, step);
    transform()->setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

}  // namespace engine
