// Characters to draw items, and the follow and minimap cameras.
#include "game/view/MatchWorldFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DayNight.h"
#include "game/character/CharArrow.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMeal.h"
#include "game/character/CharMotion.h"
#include "game/character/CharMovement.h"
#include "game/character/GhostCamCtrl.h"
#include "game/map/MapReader.h"
#include "game/match/GameCFX.h"
#include "game/match/Item.h"
#include "game/match/ObjectPooler.h"
#include "game/view/MatchCameras.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace moorwake::game {

using namespace engine::render;

namespace {
constexpr float FOLLOW_DISTANCE = 8.0f;
constexpr float FOLLOW_HEIGHT = 3.4f;

// The model of a pooled item or bullet; null for what has none (the T-Rex's bite).
const char* PropFor(game::ItemType type) {
    switch (type) {
    case game::ItemType::Food_Apple:
    case game::ItemType::Food_Meat:
    case game::ItemType::Food_Ham:
        return "item_food";
    case game::ItemType::Active_Potion_Stamina:
        return "item_potion_stamina";
    case game::ItemType::Active_Potion_SteamPack:
        return "item_potion_speed";
    case game::ItemType::Active_GPS:
        return "item_locator";
    case game::ItemType::Bullet_Grenade:
        return "grenade";
    case game::ItemType::Bullet_Spear:
        return "spear";
    default:
        return nullptr;
    }
}

// An effect is a spray that starts again every `lifetime` while it lasts; the explosion bursts once.
void AddEffect(const game::GameCFX& effect, DrawList& out) {
    ParticleBurst burst;
    burst.origin = effect.transform().Position();
    burst.seed = static_cast<uint32_t>(effect.HandOut() * 2654435761u + 1u);
    switch (effect.cfxType) {
    case game::CFXType::Explosion:
        burst.colour = glm::vec4(1.0f, 0.55f, 0.15f, 1.0f);
        burst.count = 160;
        burst.speed = 7.0f;
        burst.size = 0.35f;
        burst.lifetime = 1.2f;
        if (effect.elapsed > burst.lifetime) return;
        burst.age = effect.elapsed;
        out.particles.push_back(burst);
        return;
    case game::CFXType::SpeedUp:
        burst.colour = glm::vec4(0.35f, 0.9f, 1.0f, 0.9f);
        break;
    case game::CFXType::Slow:
        burst.colour = glm::vec4(0.6f, 0.35f, 0.9f, 0.9f);
        burst.gravity = -2.0f;
        break;
    case game::CFXType::Stun:
        burst.colour = glm::vec4(1.0f, 0.9f, 0.3f, 1.0f);
        break;
    case game::CFXType::Smoke:
        burst.colour = glm::vec4(0.45f, 0.45f, 0.45f, 0.8f);
        burst.gravity = 1.0f;
        break;
    default:
        burst.colour = glm::vec4(0.9f, 0.95f, 1.0f, 0.9f);
        break;
    }
    if (!effect.emitting) return;
    burst.count = 24;
    burst.speed = 1.5f;
    burst.size = 0.12f;
    burst.lifetime = 0.8f;
    burst.age = std::fmod(effect.elapsed, burst.lifetime);
    out.particles.push_back(burst);
}

// The locator's arrow floats before the player's character and points at the T-Rex.
void AddLocatorArrow(const engine::GameObject& character, DrawList& out, const ArtLibrary& art) {
    const auto* arrow = character.GetComponent<game::CharArrow>();
    if (arrow == nullptr || !arrow->IsShown()) return;
    const glm::vec3 dir = arrow->Direction();
    if (glm::length(dir) < 1e-4f) return;
    DrawItem d;
    d.mesh = art.Prop("spear");
    // The spear model lies along its +z: turn that onto the arrow's direction.
    const glm::quat turn = glm::rotation(glm::vec3(0, 0, 1), glm::normalize(dir));
    d.model = glm::scale(glm::translate(glm::mat4(1.0f), arrow->Position()) * glm::mat4_cast(turn),
                         glm::vec3(0.7f));
    d.tint = glm::vec4(1.0f, 0.78f, 0.2f, 1.0f);
    d.unlit = true;
    d.castsShadow = false;
    d.layer = LayerIndex("Effect");
    out.items.push_back(d);
}

glm::mat4 Place(glm::vec3 at, glm::quat rotation, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(rotation), glm::vec3(scale));
}
} // namespace

MatchWorldFrame::MatchWorldFrame(MeshStore& meshes, const std::string& artDirectory,
                                 const std::string& mapFile)
    : map(game::ReadMapFile(mapFile)), art(meshes, artDirectory), island(meshes, art, map.geometry) {}

// The human in the T-Rex's jaws during a meal, in the eaten player's skin, shrinking as it goes.
void MatchWorldFrame::AddEatenHuman(const game::CharMeal& meal, float dt, DrawList& out) {
    const engine::GameObject* eaten = meal.eatenHuman.Get();
    if (eaten == nullptr || !eaten->ActiveInHierarchy()) return;
    if (!eatenAnimator) eatenAnimator = std::make_unique<engine::anim::CharacterAnimator>(art.HumanRig());
    eatenAnimator->Update(dt);
    DrawItem d;
    d.mesh = art.Skin(std::clamp(meal.eatenSkin, 0, ArtLibrary::SKIN_COUNT - 1));
    glm::vec3 scale(1.0f); // the holder's and the model's scales together
    for (const engine::Transform* t = &eaten->transform(); t != nullptr; t = t->Parent())
        scale *= t->localScale;
    d.model = glm::scale(glm::translate(glm::mat4(1.0f), eaten->transform().Position()) *
                             glm::mat4_cast(eaten->transform().Rotation()),
                         scale);
    d.layer = LayerIndex("Default");
    const auto palette = eatenAnimator->Player().Palette();
    d.paletteOffset = static_cast<uint32_t>(out.palettes.size());
    d.paletteCount = static_cast<uint32_t>(palette.size());
    out.palettes.insert(out.palettes.end(), palette.begin(), palette.end());
    out.items.push_back(d);
}

void MatchWorldFrame::Build(const engine::World& world, float dt, bool night, DrawList& out) {
    out.Clear();
    island.AddTo(out);
    glm::vec3 focus = map.jail;
    glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
    bool ghostView = false;
    std::optional<float> rigYaw; // the local character's view, degrees
    std::unordered_map<const engine::GameObject*, std::unique_ptr<engine::anim::CharacterAnimator>> seen;
    for (engine::GameObject* object : world.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        // Pick-ups lying in the world, and the pools' bullets in flight (an item's own pooled model would
        // only draw it twice).
        const auto* item = object->GetComponent<game::Item>();
        const auto* pooled = object->GetComponent<game::PooledObject>();
        const bool bullet = pooled != nullptr && (pooled->itemType == game::ItemType::Bullet_Grenade ||
                                                  pooled->itemType == game::ItemType::Bullet_Spear);
        // The other pooled models with a prop are the items held in a hand, which follow it.
        const bool held =
            !bullet && item == nullptr && pooled != nullptr && PropFor(pooled->itemType) != nullptr;
        if (item != nullptr || bullet || held) {
            const char* prop = PropFor(item != nullptr ? item->GetItemType() : pooled->itemType);
            if (prop == nullptr) continue;
            glm::vec3 at = object->transform().Position();
            if (item != nullptr) at.y = std::max(at.y, map.geometry.terrain.HeightAt(at.x, at.z));
            DrawItem d;
            d.mesh = art.Prop(prop);
            d.model = Place(at, object->transform().Rotation(), bullet ? 1.8f : (held ? 0.9f : 1.5f));
            d.layer = LayerIndex(item != nullptr ? "Item" : "Bullet");
            out.items.push_back(d);
            continue;
        }
        if (const auto* effect = object->GetComponent<game::GameCFX>()) {
            AddEffect(*effect, out);
            continue;
        }
        const auto* character = object->GetComponent<game::CharHandler>();
        if (character == nullptr) continue;
        const bool human = character->IsHuman();
        auto found = animators.find(object);
        auto animator =
            found != animators.end()
                ? std::move(found->second)
                : std::make_unique<engine::anim::CharacterAnimator>(human ? art.HumanRig() : art.TrexRig());
        animator->SetBool("IsMove", character->State().motion.isMove);
        animator->SetBool("IsRun", character->State().motion.isRun);
        animator->Update(dt);
        // Never below the ground: the match still places characters at its points' heights in the asset
        // (0) before anything stands them on the terrain, and a body under the ground would be invisible.
        glm::vec3 at = object->transform().Position();
        at.y = std::max(at.y, map.geometry.terrain.HeightAt(at.x, at.z));
        const glm::quat rotation = object->transform().Rotation();
        DrawItem body;
        body.mesh =
            human ? art.Skin(std::clamp(character->sendSkinidx, 0, ArtLibrary::SKIN_COUNT - 1)) : art.Trex();
        body.model = Place(at, rotation);
        body.layer = LayerIndex(character->IsGhost() ? "Ghost" : "Default");
        if (character->IsGhost()) body.tint = glm::vec4(0.75f, 0.9f, 1.0f, 0.45f);
        const auto palette = animator->Player().Palette();
        body.paletteOffset = static_cast<uint32_t>(out.palettes.size());
        body.paletteCount = static_cast<uint32_t>(palette.size());
        out.palettes.insert(out.palettes.end(), palette.begin(), palette.end());
        out.items.push_back(body);
        if (const auto* meal = object->GetComponent<game::CharMeal>()) AddEatenHuman(*meal, dt, out);

        // The player's own character; a filler's is owned by this peer too when it is the master.
        if (character->isMine && !character->isFiller) {
            AddLocatorArrow(*object, out, art);
            focus = at;
            facing = rotation;
            ghostView = character->IsGhost();
            // The view the player turns with the sight pad or the mouse, while its rig follows the body.
            if (character->Rig().mode == game::CameraMode::ThirdPerson) rigYaw = character->Rig().yaw;
        }
        seen.emplace(object, std::move(animator));
    }
    animators = std::move(seen);

    // Behind the local character and a little above, looking along its view (else where it faces); the
    // cage when there is none.
    const glm::vec3 forward =
        rigYaw ? game::ForwardOf(*rigYaw)
               : glm::normalize(glm::vec3(facing * glm::vec3(0, 0, 1)) * glm::vec3(1, 0, 1) +
                                glm::vec3(0, 0, 1e-4f));
    const float yaw = std::atan2(forward.x, forward.z);
    const glm::quat rig =
        glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(18.0f), glm::vec3(1, 0, 0));
    CameraView cam;
    cam.position = focus + glm::vec3(0, FOLLOW_HEIGHT, 0) - forward * FOLLOW_DISTANCE;
    cam.rotation = rig;
    // A player without a character (one watching the match) looks through the free spectator camera.
    if (const auto* spectator = world.FindComponent<game::GhostCamCtrl>();
        !rigYaw && spectator != nullptr && spectator->IsActiveAndEnabled()) {
        cam.position = spectator->Camera().position;
        cam.rotation = game::RotationOf(spectator->Camera().pitch, spectator->Camera().yaw);
        focus = cam.position + glm::vec3(cam.rotation * glm::vec3(0, 0, 1)) * 12.0f;
    }
    cam.farPlane = 400.0f;
    ApplyPlayerView(cam, ghostView);

    minimap.AddIcons(world, art, out);
    out.cameras = {minimap.Camera(world, focus, ghostView), cam};
    out.shadowFocus = focus + forward * 18.0f;
    out.shadowRadius = 32.0f;
    out.light.direction = glm::normalize(glm::vec3(0.35f, -1.0f, -0.2f));
    ApplyLook(LookFor(night), out);
    // The minimap's night picture is a darker, bluer island.
    if (night) {
        for (DrawItem& d : out.items) {
            if (d.layer == LayerIndex("MinimapOnly")) d.tint = glm::vec4(0.45f, 0.5f, 0.7f, 1.0f);
        }
    }
}

} // namespace moorwake::game
