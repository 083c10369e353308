// Characters to draw items, and the follow and minimap cameras.
#include "game/view/MatchWorldFrame.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/DayNight.h"
#include "game/bots/LobbyAI.h"
#include "game/character/CharArrow.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMeal.h"
#include "game/character/GhostCamCtrl.h"
#include "game/character/Projectile.h"
#include "game/character/Target.h"
#include "game/map/MapReader.h"
#include "game/match/GameCFX.h"
#include "game/match/Item.h"
#include "game/match/ItemLook.h"
#include "game/match/ObjectPooler.h"
#include "game/view/MatchCameras.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::game {

using namespace engine::render;

namespace {
constexpr float ITEM_SCALE = 1.5f;
constexpr size_t TRAIL_POINTS = 12;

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

// The T-Rex's target marker: a ring that floats over the chosen human while it is focused.
void AddTargetMarker(const game::Target& marker, const ArtLibrary& art, DrawList& out) {
    const engine::GameObject* target = marker.TargetObject();
    if (!marker.IsFocused() || target == nullptr) return;
    DrawItem d;
    d.mesh = art.Prop("icon_disc");
    const glm::vec3 at = marker.transform().Position();
    d.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.45f, 1.0f, 0.45f));
    d.tint = glm::vec4(1.0f, 0.2f, 0.15f, 1.0f);
    d.unlit = true;
    d.castsShadow = false;
    d.layer = LayerIndex("Effect");
    out.items.push_back(d);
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

MatchWorldFrame::BodyView& MatchWorldFrame::Body(const engine::GameObject& object, bool human, uint32_t seed,
                                                 Seen& seen) {
    auto found = bodies.find(&object);
    BodyView view;
    if (found != bodies.end()) {
        view = std::move(found->second);
    } else {
        view.animator =
            std::make_unique<engine::anim::CharacterAnimator>(human ? art.HumanRig() : art.TrexRig(), seed);
    }
    if (const auto* animator = object.GetComponent<engine::Animator>()) {
        view.animator->SetBool("IsMove", animator->Bool("IsMove"));
        view.animator->SetBool("IsRun", animator->Bool("IsRun"));
        for (const engine::Animator::Fired& fired : animator->Triggers()) {
            if (fired.serial <= view.playedSerial) continue;
            for (const auto& [name, value] : fired.integers)
                view.animator->SetInteger(name, value);
            view.animator->SetTrigger(fired.name);
        }
        view.playedSerial = animator->LastSerial();
    }
    return seen.emplace(&object, std::move(view)).first->second;
}

void MatchWorldFrame::AddBody(const engine::GameObject& object, BodyView& body, MeshHandle mesh, glm::vec3 at,
                              int layer, glm::vec4 tint, float dt, DrawList& out) {
    body.animator->Update(dt);
    DrawItem d;
    d.mesh = mesh;
    d.model = Place(at, object.transform().Rotation());
    d.layer = layer;
    d.tint = tint;
    const auto palette = body.animator->Player().Palette();
    d.paletteOffset = static_cast<uint32_t>(out.palettes.size());
    d.paletteCount = static_cast<uint32_t>(palette.size());
    out.palettes.insert(out.palettes.end(), palette.begin(), palette.end());
    out.items.push_back(d);
}

void MatchWorldFrame::AddCharacter(const engine::GameObject& object, const game::CharHandler& character,
                                   float dt, Seen& seen, DrawList& out) {
    const bool human = character.IsHuman();
    BodyView& body = Body(object, human, static_cast<uint32_t>(character.seatId), seen);
    // A dead human's body is gone (eaten, or starved where it stood) until it rises as a ghost.
    if (human && character.IsDeath() && !character.IsGhost()) {
        body.animator->Update(dt);
        return;
    }
    // Never below the ground: the match still places characters at its points' heights in the asset
    // (0) before anything stands them on the terrain, and a body under the ground would be invisible.
    glm::vec3 at = object.transform().Position();
    at.y = std::max(at.y, map.geometry.terrain.HeightAt(at.x, at.z));
    const MeshHandle mesh =
        human ? art.Skin(std::clamp(character.sendSkinidx, 0, ArtLibrary::SKIN_COUNT - 1)) : art.Trex();
    AddBody(object, body, mesh, at, LayerIndex(character.IsGhost() ? "Ghost" : "Default"),
            character.IsGhost() ? glm::vec4(0.75f, 0.9f, 1.0f, 0.45f) : glm::vec4(1.0f), dt, out);
}

// A pick-up turns half a turn every 0.8 s, grows in over its first 0.5 s and shrinks away over its last 3.
void MatchWorldFrame::AddItem(const engine::GameObject& object, const game::Item& item, float dt,
                              std::unordered_map<const engine::GameObject*, ItemView>& items, DrawList& out) {
    const char* prop = PropFor(item.GetItemType());
    if (prop == nullptr) return;
    ItemView view;
    if (auto found = itemViews.find(&object); found != itemViews.end()) view = found->second;
    view.age += dt;
    view.shrinkAge = item.shrinking ? view.shrinkAge + dt : 0.0f;
    items[&object] = view;
    const float scale = game::ItemScale(view.age, view.shrinkAge);
    if (scale <= 0.0f) return;
    glm::vec3 at = object.transform().Position();
    at.y = std::max(at.y, map.geometry.terrain.HeightAt(at.x, at.z));
    DrawItem d;
    d.mesh = art.Prop(prop);
    d.model = Place(at, object.transform().Rotation() * game::ItemSpin(view.age), ITEM_SCALE * scale);
    d.layer = LayerIndex("Item");
    out.items.push_back(d);
}

// A flying spear leaves a fading streak of sparks along where it went.
void MatchWorldFrame::AddSpearTrail(const engine::GameObject& spear, bool flying,
                                    std::unordered_map<const engine::GameObject*, TrailView>& trails,
                                    DrawList& out) {
    TrailView view;
    if (auto found = trailViews.find(&spear); found != trailViews.end()) view = std::move(found->second);
    if (flying) {
        view.points.push_front(spear.transform().Position());
    } else if (!view.points.empty()) {
        view.points.pop_back(); // stuck: the streak runs out
    }
    while (view.points.size() > TRAIL_POINTS)
        view.points.pop_back();
    for (size_t i = 0; i < view.points.size(); ++i) {
        ParticleBurst dot;
        dot.origin = view.points[i];
        dot.colour = glm::vec4(1.0f, 0.95f, 0.7f, 0.8f * (1.0f - static_cast<float>(i) / TRAIL_POINTS));
        dot.count = 3;
        dot.speed = 0.15f;
        dot.size = 0.12f;
        dot.gravity = 0.0f;
        dot.lifetime = 1.0f;
        dot.age = 0.1f;
        dot.seed = static_cast<uint32_t>(i) * 2654435761u + 7u;
        out.particles.push_back(dot);
    }
    if (!view.points.empty()) trails[&spear] = std::move(view);
}

void MatchWorldFrame::Build(const engine::World& world, float dt, bool night, DrawList& out) {
    out.Clear();
    island.AddTo(out);
    glm::vec3 focus = map.jail;
    const game::CharHandler* me = nullptr;
    Seen seen;
    std::unordered_map<const engine::GameObject*, ItemView> items;
    std::unordered_map<const engine::GameObject*, TrailView> trails;
    for (engine::GameObject* object : world.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        // Pick-ups lying in the world, and the pools' bullets in flight (an item's own pooled model would
        // only draw it twice).
        const auto* item = object->GetComponent<game::Item>();
        if (item != nullptr) {
            AddItem(*object, *item, dt, items, out);
            continue;
        }
        const auto* pooled = object->GetComponent<game::PooledObject>();
        const bool bullet = pooled != nullptr && (pooled->itemType == game::ItemType::Bullet_Grenade ||
                                                  pooled->itemType == game::ItemType::Bullet_Spear);
        // The other pooled models with a prop are the items held in a hand, which follow it.
        const bool held = !bullet && pooled != nullptr && PropFor(pooled->itemType) != nullptr;
        if (bullet || held) {
            DrawItem d;
            d.mesh = art.Prop(PropFor(pooled->itemType));
            d.model =
                Place(object->transform().Position(), object->transform().Rotation(), bullet ? 1.8f : 0.9f);
            d.layer = LayerIndex("Bullet");
            out.items.push_back(d);
            if (pooled->itemType == game::ItemType::Bullet_Spear) {
                const auto* projectile = object->GetComponent<game::Projectile>();
                AddSpearTrail(*object, projectile != nullptr && !projectile->Stopped(), trails, out);
            }
            continue;
        }
        if (const auto* effect = object->GetComponent<game::GameCFX>()) {
            AddEffect(*effect, out);
            continue;
        }
        if (const auto* marker = object->GetComponent<game::Target>()) {
            AddTargetMarker(*marker, art, out);
            continue;
        }
        const auto* character = object->GetComponent<game::CharHandler>();
        if (const auto* bot = object->GetComponent<game::LobbyAI>();
            character == nullptr &&
            (bot != nullptr || object->GetComponent<game::BotAnimator>() != nullptr)) {
            // Bot mode's bots (a dead one keeps its body, without its behaviour).
            const bool dino = bot != nullptr ? bot->isDino : object->layer == engine::layers::DINO_CHAR;
            BodyView& body = Body(*object, !dino, static_cast<uint32_t>(object->name.size()) + 101u, seen);
            glm::vec3 at = object->transform().Position();
            at.y = std::max(at.y, map.geometry.terrain.HeightAt(at.x, at.z));
            const int skin = bot != nullptr ? std::clamp(bot->SkinIdx(), 0, ArtLibrary::SKIN_COUNT - 1) : 0;
            AddBody(*object, body, dino ? art.Trex() : art.Skin(skin), at, LayerIndex("Default"),
                    glm::vec4(1.0f), dt, out);
            continue;
        }
        if (character == nullptr) continue;
        AddCharacter(*object, *character, dt, seen, out);
        if (const auto* meal = object->GetComponent<game::CharMeal>()) AddEatenHuman(*meal, dt, out);
        // The player's own character; a filler's is owned by this peer too when it is the master.
        if (character->isMine && !character->isFiller) {
            AddLocatorArrow(*object, out, art);
            me = character;
        }
    }
    bodies = std::move(seen);
    itemViews = std::move(items);
    trailViews = std::move(trails);

    // The player's view: its rig's camera (pulled in front of what stands in the way), culling list and
    // sight; the free spectator camera for a player without a character; else above the cage.
    CameraView cam;
    cam.position = map.jail + glm::vec3(0.0f, 12.0f, -16.0f);
    cam.rotation = game::RotationOf(30.0f, 0.0f);
    bool ghostView = false;
    const auto* spectator = world.FindComponent<game::GhostCamCtrl>();
    if (me != nullptr && me->Rig().mode != game::CameraMode::Detached) {
        const game::CameraRigState& rig = me->Rig();
        cam.position = rig.camera.position;
        cam.rotation = rig.camera.rotation;
        focus = me->Position();
        ghostView = me->IsGhost();
        ApplyCharacterView(cam, rig.cullingMask, me->charData.sight);
    } else {
        if (spectator != nullptr && spectator->IsActiveAndEnabled()) {
            cam.position = spectator->Camera().position;
            cam.rotation = game::RotationOf(spectator->Camera().pitch, spectator->Camera().yaw);
        }
        focus = cam.position + glm::vec3(cam.rotation * glm::vec3(0, 0, 1)) * 12.0f;
        ApplyPlayerView(cam, false);
    }
    cam.farPlane = 400.0f;

    minimap.AddIcons(world, art, out);
    out.cameras = {minimap.Camera(world, focus, ghostView), cam};
    const glm::vec3 forward = glm::vec3(cam.rotation * glm::vec3(0, 0, 1)) * glm::vec3(1, 0, 1);
    out.shadowFocus = focus + (glm::length(forward) > 1e-3f ? glm::normalize(forward) : glm::vec3(0)) * 18.0f;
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
