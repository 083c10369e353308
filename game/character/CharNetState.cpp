// The character's streamed pose: written by the owner, interpolated on the other copies.
#include "game/character/CharNetState.h"

#include "engine/core/GameObject.h"
#include "game/character/CameraRig.h"
#include "game/character/CharMotion.h"
#include "game/character/CharSim.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"

#include <algorithm>
#include <cmath>

namespace moorwake::game {
namespace {
// Enough states to bridge the delay through a lost state or two.
constexpr size_t MAX_HELD = 8;
bool SamePose(const CharPose& a, const CharPose& b) {
    return a.position == b.position && a.heading == b.heading && a.isMove == b.isMove && a.isRun == b.isRun;
}
} // namespace

netsvc::ValueList WritePose(const CharPose& pose) {
    return {netsvc::Vec3{pose.position.x, pose.position.y, pose.position.z}, pose.heading, pose.isMove,
            pose.isRun};
}

std::optional<CharPose> ReadPose(const netsvc::ValueList& values) {
    if (values.size() != 4) return std::nullopt;
    const auto* p = std::get_if<netsvc::Vec3>(&values[0]);
    const auto* h = std::get_if<float>(&values[1]);
    const auto* move = std::get_if<bool>(&values[2]);
    const auto* run = std::get_if<bool>(&values[3]);
    if (p == nullptr || h == nullptr || move == nullptr || run == nullptr) return std::nullopt;
    if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z) || !std::isfinite(*h))
        return std::nullopt;
    return CharPose{{p->x, p->y, p->z}, *h, *move, *run};
}

CharPose Interpolate(const CharPose& a, int64_t aMs, const CharPose& b, int64_t bMs, int64_t atMs) {
    if (atMs <= aMs || bMs <= aMs) return atMs >= bMs ? b : a;
    if (atMs >= bMs) return b;
    const float t = static_cast<float>(atMs - aMs) / static_cast<float>(bMs - aMs);
    CharPose out = t < 0.5f ? a : b;
    out.position = a.position + (b.position - a.position) * t;
    out.heading = TurnToward(a.heading, b.heading, t);
    return out;
}

void CharNetState::Awake() {
    id = gameObject().GetComponent<NetworkIdentity>();
    if (id == nullptr) return;
    if (id->IsMine()) {
        id->stateWriter = [this](netsvc::ValueList& values) {
            const CharSim* sim = gameObject().GetComponent<CharSim>();
            if (sim == nullptr) return false;
            const CharMotionState& s = sim->State().motion;
            const CharPose pose{s.position, s.heading, s.isMove, s.isRun};
            if (lastSent && SamePose(*lastSent, pose)) {
                if (repeatsLeft == 0) return false;
                --repeatsLeft;
            } else {
                repeatsLeft = CHAR_STILL_REPEATS;
            }
            lastSent = pose;
            values = WritePose(pose);
            return true;
        };
        return;
    }
    // Another peer walks this character; here it is only placed.
    remote = true;
    id->stateReader = [this](const netsvc::StateUpdate& update) { Receive(update); };
}

void CharNetState::Receive(const netsvc::StateUpdate& update) {
    const std::optional<CharPose> pose = ReadPose(update.values);
    if (!pose) return;
    // The server relays in order, but a state stamped no later than the newest adds nothing.
    if (!states.empty() && update.serverTimeMs <= states.back().serverMs) return;
    states.push_back({update.serverTimeMs, *pose});
    while (states.size() > MAX_HELD)
        states.pop_front();
}

void CharNetState::Follow(CharMotionState& motion) {
    if (states.empty()) return;
    const int64_t at = id->Service().Client().ServerTimestampMs() - CHAR_INTERP_DELAY_MS;
    // The last state stamped at or before `at`, and the one after it.
    size_t i = 0;
    while (i + 1 < states.size() && states[i + 1].serverMs <= at)
        ++i;
    while (i > 0) { // older states are no longer needed
        states.pop_front();
        --i;
    }
    const Stamped& a = states.front();
    const Stamped& b = states.size() > 1 ? states[1] : a;
    const CharPose pose = Interpolate(a.pose, a.serverMs, b.pose, b.serverMs, at);
    motion.position = pose.position;
    motion.heading = WrapDegrees(pose.heading);
    motion.isMove = pose.isMove;
    motion.isRun = pose.isRun;
}

} // namespace moorwake::game
