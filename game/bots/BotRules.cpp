// The bots' decision rules.
#include "game/bots/BotRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace moorwake::game {

using engine::Vec3;

namespace {
constexpr float DEGREES = 57.29577951308232f;

float FlatLength(float x, float z) {
    return std::sqrt(x * x + z * z);
}
} // namespace

// This becomes LobbyAI's isRun, and because StaminaAfterTick can end just under zero, the test is
// for more than zero: a drained bot walks even with a target in sight.
bool IsRunning(bool isFindTarget, float stamina) {
    return stamina > 0.0f && isFindTarget;
}

float MoveSpeed(float walkSpeed, bool isRun) {
    return isRun ? walkSpeed * 2.0f : walkSpeed;
}

// The 100 is fixed, so both times are per 100 points: with the defaults a tick refills 1 and
// drains 2, and a maximum of 200 takes 20 s to refill, not 10. Standing is tested first, so a bot
// held still recovers even while isRun is set.
float StaminaAfterTick(float stamina, bool isMove, bool isRun, const StaminaRule& rule, float tick) {
    if (!isMove) return std::min(rule.maxStamina, stamina + 100.0f / rule.recovStaminaSec * tick);
    if (isRun && stamina > 0.0f) return stamina - 100.0f / rule.decStaminaSec * tick;
    return stamina;
}

float WalkTimeLeft(float timeLeft, float dt, bool isFindTarget) {
    return isFindTarget ? timeLeft : timeLeft - dt;
}

// Only x and z are normalised, so the 30 units are measured on the ground. From (3, 0, 4) with the
// threat at the origin, the direction is (0.6, 0, 0.8) and the result (21, 0, 28).
Vec3 FleeDestination(Vec3 self, Vec3 threat) {
    Vec3 away{self.x - threat.x, 0.0f, self.z - threat.z};
    const float length = FlatLength(away.x, away.z);
    if (length < 1e-4f)
        away = {0.0f, 0.0f, 1.0f}; // standing on the threat: any way out will do
    else
        away /= length;
    return self + away * BOT_FLEE_DISTANCE;
}

Vec3 ChaseDestination(Vec3 self, Vec3 prey) {
    return self + (prey - self) * BOT_CHASE_FRACTION;
}

float FlatAngleTo(Vec3 self, Vec3 forward, Vec3 target) {
    const float fx = forward.x, fz = forward.z;
    const float tx = target.x - self.x, tz = target.z - self.z;
    const float lf = FlatLength(fx, fz), lt = FlatLength(tx, tz);
    // A target on the bot's own spot has no direction; 0 counts it as straight ahead, inside any
    // cone of positive width.
    if (lf < 1e-6f || lt < 1e-6f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would give NaN.
    const float c = std::clamp((fx * tx + fz * tz) / (lf * lt), -1.0f, 1.0f);
    return std::acos(c) * DEGREES;
}

// The cone reaches half of `angle` to each side, 45 degrees for 90, and ignores height and
// distance, while minRange is a distance in all three axes.
bool QualifiesAsPrey(Vec3 self, Vec3 forward, Vec3 target, float angle, float minRange) {
    if (FlatAngleTo(self, forward, target) < angle * 0.5f) return true;
    const Vec3 d = target - self;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= minRange;
}

// The index refers to the caller's own list. On equal distances the earlier candidate stays, and
// one at BOT_NO_TARGET_DISTANCE or farther is never chosen.
std::optional<size_t> FindTargets(Vec3 self, Vec3 forward, std::span<const Vec3> candidates, float angle,
                                  float minRange) {
    std::optional<size_t> best;
    float bestDistance = BOT_NO_TARGET_DISTANCE;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!QualifiesAsPrey(self, forward, candidates[i], angle, minRange)) continue;
        const Vec3 d = candidates[i] - self;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

float TurnTowards(float yawDegrees, Vec3 velocity, float turnSpeed, float dt) {
    if (FlatLength(velocity.x, velocity.z) < 1e-4f) return yawDegrees;
    const float wanted = std::atan2(velocity.x, velocity.z) * DEGREES;
    // The remainder lies within -180 to 180, which gives the shorter way round: from 170 to -170
    // the raw difference is -340, but the turn is +20.
    const float diff = std::remainder(wanted - yawDegrees, 360.0f);
    const float step = turnSpeed * dt;
    const float turned = std::abs(diff) <= step ? wanted : yawDegrees + std::copysign(step, diff);
    return std::remainder(turned, 360.0f);
}

std::string BotNickname(int number) {
    char text[24];
    std::snprintf(text, sizeof text, "Player%04d", number);
    return text;
}

} // namespace moorwake::game
