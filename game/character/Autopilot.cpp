// The autopilot's choices, from what its own peer sees of the match.
#include "game/character/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CharHandler.h"
#include "game/match/GameHandler.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace moorwake::game {
namespace {

// Seconds between presses of the attack button, longer than a throw or a bite takes.
constexpr float ATTACK_INTERVAL = 1.5f;

// The command walking (running, when allowed) along `dir` in the world, for a view that looks along its
// heading `viewYaw`.
CharCommand Toward(engine::Vec3 dir, float viewYaw) {
    CharCommand c;
    dir.y = 0.0f;
    const float len = glm::length(dir);
    if (len < 1e-3f) return c;
    dir /= len;
    // The view's right is (cos, -sin) of its yaw and its forward (sin, cos), in world x and z.
    const float yaw = glm::radians(viewYaw);
    c.move = engine::Vec2(dir.x * std::cos(yaw) - dir.z * std::sin(yaw),
                          dir.x * std::sin(yaw) + dir.z * std::cos(yaw));
    c.run = true;
    return c;
}

std::optional<engine::Vec3> NearestItem(const CharHandler& me, const GameHandler& gh) {
    const MatchState& s = gh.State();
    std::optional<engine::Vec3> best;
    float bestDist = std::numeric_limits<float>::max();
    const auto consider = [&](const char* zone, const std::vector<bool>& has) {
        for (size_t i = 0; i < has.size(); ++i) {
            if (!has[i]) continue;
            const engine::GameObject* pt = me.world().Find(std::string(zone) + "_" + std::to_string(i));
            if (pt == nullptr) continue;
            const engine::Vec3 at = pt->transform().Position();
            const float d = glm::length(at - me.Position());
            if (d < bestDist) {
                bestDist = d;
                best = at;
            }
        }
    };
    // Hunger comes first: food zones before the potion zones.
    consider("FoodZone", s.isHaveFoodItem);
    if (!best) consider("PotionZone", s.isHavePotionItem);
    return best;
}

} // namespace

CharCommand Autopilot::Next(const CharHandler& me) {
    attackWait -= me.world().GetTime().fixedDeltaTime;
    if (me.isDeath && !me.isGhost) return {};
    return me.IsHuman() ? Human(me) : Dino(me);
}

CharCommand Autopilot::Dino(const CharHandler& me) {
    const GameHandler* gh = GameHandler::GetInstance(me.world());
    if (gh == nullptr || me.isDeath) return {};
    const CharHandler* prey = nullptr;
    float preyDist = std::numeric_limits<float>::max();
    for (const auto& [actor, ref] : gh->Characters()) {
        const CharHandler* c = ref.Get();
        if (c == nullptr || !c->IsHuman() || c->isDeath) continue;
        const float d = glm::length(c->Position() - me.Position());
        if (d < preyDist) {
            preyDist = d;
            prey = c;
        }
    }
    if (prey == nullptr) return {};
    CharCommand c = Toward(prey->Position() - me.Position(), me.Rig().yaw);
    if (preyDist < AUTOPILOT_BITE_RANGE && attackWait <= 0.0f) {
        c.attack = true;
        attackWait = ATTACK_INTERVAL;
    }
    return c;
}

CharCommand Autopilot::Human(const CharHandler& me) {
    const GameHandler* gh = GameHandler::GetInstance(me.world());
    if (gh == nullptr) return {};
    const CharHandler* dino = gh->DinoChar();
    if (!me.isDeath && dino != nullptr && !dino->isDeath) {
        const engine::Vec3 away = me.Position() - dino->Position();
        const float d = glm::length(away);
        if (d < AUTOPILOT_THROW_RANGE && attackWait <= 0.0f) {
            // Face the T-Rex: the spear flies along the view.
            CharCommand c;
            const float toward = glm::degrees(std::atan2(-away.x, -away.z));
            c.sightYaw = toward - me.Rig().yaw;
            c.attack = true;
            attackWait = ATTACK_INTERVAL;
            return c;
        }
        if (d < AUTOPILOT_FLEE_RANGE) return Toward(away, me.Rig().yaw);
    }
    if (me.isDeath) return {}; // a ghost watches
    if (const auto item = NearestItem(me, *gh)) return Toward(*item - me.Position(), me.Rig().yaw);
    return {};
}

} // namespace moorwake::game
