// Each character's minimap icon from its transform, kind and death.
#include "game/ui/match/MinimapIcon.h"

#include "engine/core/GameObject.h"
#include "game/character/CharHandler.h"
#include "game/match/GameHandler.h"

#include <cmath>

namespace moorwake::game {

namespace {
constexpr int HUMAN_ICON = engine::NameToLayer("HumanIcon");
constexpr int DINO_ICON = engine::NameToLayer("DinoIcon");
constexpr int GHOST_ICON = engine::NameToLayer("GhostIcon");

float HeadingOf(const engine::Quat& rotation) {
    const engine::Vec3 forward = rotation * engine::Vec3(0.0f, 0.0f, 1.0f);
    return std::atan2(forward.x, forward.z) * 57.29578f;
}
} // namespace

void CollectMinimapIcons(const GameHandler& gameHandler, float size, std::vector<MinimapIcon>& out) {
    out.clear();
    for (const auto& [actor, ref] : gameHandler.Characters()) {
        const CharHandler* c = ref.Get();
        if (c == nullptr || !c->gameObject().ActiveInHierarchy()) continue;
        MinimapIcon icon;
        icon.actor = actor;
        icon.position = c->gameObject().transform().Position();
        icon.size = size;
        if (c->IsDeath()) {
            icon.kind = MinimapIconKind::Grave;
            icon.layer = GHOST_ICON;
        } else {
            // A filler's character is owned by the master's peer too, but it is not the player's own.
            const bool own = c->isMine && !c->isFiller;
            icon.kind =
                own ? MinimapIconKind::Mine : (c->IsHuman() ? MinimapIconKind::Human : MinimapIconKind::Dino);
            icon.layer = c->IsHuman() ? HUMAN_ICON : DINO_ICON;
            icon.isFixedRotate = !own;
            if (own) icon.heading = HeadingOf(c->gameObject().transform().Rotation());
        }
        out.push_back(icon);
    }
}

} // namespace moorwake::game
