#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Navigation;

// An agent of the navigation crowd that walks its object over the navigation mesh and turns it
// towards where it is heading. Enabling the component puts the agent on the mesh where the
// object stands; disabling it takes the agent out of the crowd and forgets its path. Moving the
// object's transform from outside places the agent again there, keeping its destination.
class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;          // top speed, units a second
    float angularSpeed = 120;    // turning, degrees a second
    float acceleration = 8;      // units a second squared
    float stoppingDistance = 0;  // stops this far along the path before the destination
    float radius = 0.5f;
    float height = 2;
    bool isStopped = false;      // brakes on the spot, keeping the path; not reset by SetDestination

    // The closest mesh point to `target` becomes the destination. False when the agent is not on
    // the mesh or no mesh lies near `target`; the previous destination then stays.
    bool SetDestination(const glm::vec3& target);
    // Puts the agent (and its object) at the mesh point closest to `position`, without a path.
    bool Warp(const glm::vec3& position);

    glm::vec3 destination() const { return destination_; }
    // Along the path; infinite while the path is still being searched, 0 without a destination.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const { return index_ >= 0 && hasDestination_; }
    bool isOnNavMesh() const;
    glm::vec3 velocity() const;

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;

    bool Place();
    void Leave();
    bool Request(const glm::vec3& target);
    void BeforeCrowdStep();
    void AfterCrowdStep(float dt);
    float TopSpeed() const;
    glm::vec3 SearchExtents() const;
    void WarnOnce(std::string_view problem);

    Navigation* nav_ = nullptr;  // set while enabled
    int index_ = -1;             // slot in the crowd, -1 while off the mesh
    bool hasDestination_ = false;
    bool warned_ = false;
    glm::vec3 destination_{0};
    glm::vec3 lastPosition_{0};  // where the crowd last put the object
};

}  // namespace engine
