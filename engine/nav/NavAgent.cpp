// Path following on the mesh's surface: straight toward the next corner, sliding along walls.
#include "engine/nav/NavAgent.h"

#include <cmath>

namespace moorwake::engine {
namespace {

// Walks an agent along a path of corners, keeping its position on a navigation mesh.
// SetDestination asks the mesh for the path, Step spends a distance budget along it, and Warp and
// Rebind throw it away when the position or mesh changes. Distances are measured in x and z only.
float FlatDistance(Vec3 a, Vec3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

NavAgent::NavAgent(const NavMesh* mesh, Vec3 start, NavAgentParams params)
    : mesh(mesh), params(params), position(start), destination(start) {
    if (mesh) {
        if (auto onMesh = mesh->NearestPoint(start)) position = *onMesh;
    }
}

bool NavAgent::SetDestination(Vec3 target) {
    // The old path goes first, so a failed search leaves the agent without one; `destination` then
    // keeps its earlier value.
    corners.clear();
    next = 0;
    arrived = false;
    if (!mesh) return false;
    NavPath path = mesh->FindPath(position, target);
    if (path.corners.empty()) return false;
    // The path's own end, not the requested target, is what arrival is measured against. Read
    // before the corners are moved out.
    destination = path.corners.back();
    corners = std::move(path.corners);
    next = corners.size() > 1 ? 1 : 0; // the first corner is where the agent stands
    return true;
}

void NavAgent::Warp(Vec3 to) {
    position = to;
    if (mesh) {
        if (auto onMesh = mesh->NearestPoint(to)) position = *onMesh;
    }
    corners.clear();
    next = 0;
    velocity = Vec3(0.0f);
    destination = position;
    arrived = false;
}

void NavAgent::Rebind(const NavMesh* newMesh) {
    mesh = newMesh;
    // Saved before Warp, which clears the path and overwrites the destination.
    const Vec3 goal = destination;
    const bool walking = HasPath();
    Warp(position);
    if (walking) SetDestination(goal);
}

void NavAgent::Step(float dt) {
    // Reset first, so every early return reports standing still.
    velocity = Vec3(0.0f);
    if (stopped || !mesh || !HasPath() || dt <= 0.0f) return;
    float budget = params.speed * dt;
    const Vec3 before = position;
    // One step can pass several corners: with a budget of 2 and a corner 1.5 away, the remaining
    // 0.5 goes toward the next.
    while (budget > 0.0f && HasPath()) {
        const Vec3 corner = corners[next];
        const float distance = FlatDistance(position, corner);
        const bool last = next + 1 == corners.size();
        const float stopAt = last ? params.stoppingDistance : params.cornerTolerance;
        if (distance <= stopAt) {
            ++next;
            continue;
        }
        // Aims for half the stopping distance from the last corner, safely within the arrival
        // test: 1.0 away with a stopping distance of 0.4, it travels at most 0.8.
        const float travel = std::min(budget, distance - (last ? params.stoppingDistance * 0.5f : 0.0f));
        const Vec3 flat{corner.x - position.x, 0.0f, corner.z - position.z};
        const Vec3 wanted = position + flat * (travel / distance);
        position = mesh->MoveAlongSurface(position, wanted);
        budget -= travel;
        if (FlatDistance(position, wanted) > 0.05f) break; // a wall stopped the slide; try again next step
    }
    if (!HasPath()) arrived = FlatDistance(position, destination) <= params.stoppingDistance + 1e-3f;
    // Taken from the real displacement, so sliding along a wall shows as slower movement.
    velocity = (position - before) / dt;
}

float NavAgent::RemainingDistance() const {
    if (!HasPath()) return 0.0f;
    float total = FlatDistance(position, corners[next]);
    for (size_t i = next + 1; i < corners.size(); ++i)
        total += FlatDistance(corners[i - 1], corners[i]);
    return total;
}

} // namespace moorwake::engine
