// One walker on the navigation mesh: a destination, a speed, stop and resume; stepped by its NavWorld.
#pragma once

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

#include <vector>

namespace moorwake::engine {

struct NavAgentParams {
    float speed = 3.5f;            // metres per second along the path
    float stoppingDistance = 0.2f; // the destination counts as reached this close
    float cornerTolerance = 0.1f;  // a path corner counts as passed this close
};

class NavAgent {
  public:
    NavAgent(const NavMesh* mesh, Vec3 position, NavAgentParams params);

    // Plans a walk to the mesh point nearest `target`; false when there is no walkable way at all.
    bool SetDestination(Vec3 target);
    void Stop() { stopped = true; }
    void Resume() { stopped = false; }
    // Puts the agent somewhere else at once (a teleport); the current walk is dropped.
    void Warp(Vec3 to);
    void Step(float dt);
    // Re-plans against a new mesh; a null mesh leaves the agent standing.
    void Rebind(const NavMesh* newMesh);

    Vec3 Position() const { return position; }
    Vec3 Velocity() const { return velocity; }
    Vec3 Destination() const { return destination; }
    bool IsStopped() const { return stopped; }
    bool HasPath() const { return next < corners.size(); }
    // True once the agent stands within its stopping distance of a reachable destination.
    bool Arrived() const { return arrived; }
    float RemainingDistance() const;
    NavAgentParams& Params() { return params; }

  private:
    const NavMesh* mesh;
    NavAgentParams params;
    Vec3 position;
    Vec3 velocity{0.0f};
    Vec3 destination;
    std::vector<Vec3> corners;
    size_t next = 0;
    bool stopped = false;
    bool arrived = false;
};

} // namespace moorwake::engine
