// The scripted match: where everyone stands, what they do, and the cameras of each view.
#include "game/view/MatchSceneScript.h"

#include "engine/render/DayNight.h"
#include "game/map/MapReader.h"
#include "game/view/MatchCameras.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace moorwake::game {

using namespace engine::render;

namespace {
constexpr float STEP = 1.0f / 30.0f;

glm::mat4 Place(glm::vec3 at, float yaw, float scale = 1.0f) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), at), yaw, glm::vec3(0, 1, 0)),
                      glm::vec3(scale));
}

float Yaw(glm::vec3 dir) {
    return std::atan2(dir.x, dir.z);
}
} // namespace

ScriptedView ScriptedViewNamed(const std::string& name) {
    if (name == "match") return ScriptedView::Match;
    if (name == "night") return ScriptedView::Night;
    if (name == "ghost") return ScriptedView::Ghost;
    if (name == "skins") return ScriptedView::Skins;
    throw std::invalid_argument("no screenshot scene named " + name + " (match, night, ghost, skins)");
}

MatchSceneScript::MatchSceneScript(MeshStore& meshes, const std::string& artDirectory,
                                   const std::string& mapFile)
    : map(game::ReadMapFile(mapFile)), art(meshes, artDirectory), island(meshes, art, map.geometry) {
    const glm::vec3 CAGE = map.jail;

    // The pick-ups near the players; the item zones of the map hold the rest.
    auto item = [&](const char* name, glm::vec3 at, const char* layer, float scale) {
        DrawItem d;
        d.mesh = art.Prop(name);
        d.model = Place(Ground(CAGE.x + at.x, CAGE.z + at.z), at.y, scale);
        d.layer = LayerIndex(layer);
        items.push_back(d);
    };
    item("item_potion_stamina", {11.1f, 0.3f, 12.75f}, "Item", 1.5f);
    item("item_potion_speed", {7.6f, 1.0f, 17.25f}, "Item", 1.5f);
    item("item_locator", {13.6f, 0.5f, 8.75f}, "Item", 1.5f);
    item("item_food", {4.1f, 2.0f, 14.25f}, "Item", 1.5f);
    item("item_crate", {16.1f, 0.2f, 15.25f}, "Item", 1.5f);
    item("grenade", {9.6f, 0.0f, 10.25f}, "Item", 2.0f);

    // Five humans in five skins, the T-Rex coming at them, and one ghost among them.
    actors = {
        {2, {13.6f, 0, 23.75f}, {11.6f, 0, 18.75f}, 2.0f, false, "", 0.0f}, // the camera's own character
        {12, {16.6f, 0, 13.75f}, {24.6f, 0, 19.75f}, 4.0f, false, "", 0.0f},
        {18, {8.1f, 0, 18.25f}, {8.1f, 0, 18.25f}, 0.0f, false, "Throw", 0.4f},
        {25, {5.1f, 0, 21.75f}, {12.6f, 0, 28.75f}, 4.0f, false, "", 0.0f},
        {29, {10.1f, 0, 13.25f}, {10.1f, 0, 13.25f}, 0.0f, false, "Emote_Dance", 0.0f},
        {-1, {-1.4f, 0, 3.75f}, {4.6f, 0, 11.75f}, 2.5f, false, "Roar", 1.5f},
        {22, {17.6f, 0, 23.75f}, {15.1f, 0, 18.75f}, 1.0f, true, "", 0.0f},
    };
    for (Actor& a : actors) {
        a.from += CAGE;
        a.to += CAGE;
    }
}

glm::vec3 MatchSceneScript::Ground(float x, float z) const {
    return glm::vec3(x, map.geometry.terrain.HeightAt(x, z), z);
}

void MatchSceneScript::AddWorld(DrawList& out) const {
    island.AddTo(out);
    out.items.insert(out.items.end(), items.begin(), items.end());
}

void MatchSceneScript::AddActor(const Actor& a, float seconds, DrawList& out, glm::vec3& where) const {
    const bool trex = a.skin < 0;
    engine::anim::CharacterAnimator animator(trex ? art.TrexRig() : art.HumanRig());
    const glm::vec3 path = a.to - a.from;
    const float length = glm::length(path);
    const float travel = a.speed > 0.0f ? std::min(length, a.speed * seconds) : 0.0f;
    animator.SetBool("IsMove", travel < length && a.speed > 0.0f);
    animator.SetBool("IsRun", a.speed > 3.0f);
    bool fired = a.action.empty();
    for (float t = 0.0f; t < seconds; t += STEP) {
        if (!fired && t >= a.actionAt) {
            animator.SetTrigger(a.action);
            fired = true;
        }
        if (a.speed > 0.0f && a.speed * t >= length) animator.SetBool("IsMove", false);
        animator.Update(STEP);
    }
    const glm::vec3 flat = length > 0.0f ? a.from + path * (travel / length) : a.from;
    where = Ground(flat.x, flat.z);
    float yaw = length > 0.0f ? Yaw(path) : Yaw(map.jail + glm::vec3(4.6f, 0, 9.75f) - a.from);
    DrawItem body;
    body.mesh = trex ? art.Trex() : art.Skin(a.skin);
    body.model = Place(where, yaw);
    body.layer = LayerIndex(a.ghost ? "Ghost" : "Default");
    if (a.ghost) body.tint = glm::vec4(0.75f, 0.9f, 1.0f, 0.45f);
    const auto palette = animator.Player().Palette();
    body.paletteOffset = static_cast<uint32_t>(out.palettes.size());
    body.paletteCount = static_cast<uint32_t>(palette.size());
    out.palettes.insert(out.palettes.end(), palette.begin(), palette.end());
    out.items.push_back(body);

    DrawItem icon;
    icon.mesh = art.Prop("icon_disc");
    icon.model = Place(where + glm::vec3(0, 8.0f, 0), 0.0f, trex ? 3.0f : 2.2f);
    icon.layer = LayerIndex(a.ghost ? "GhostIcon" : (trex ? "DinoIcon" : "HumanIcon"));
    icon.tint = trex ? glm::vec4(0.9f, 0.15f, 0.1f, 1.0f) : glm::vec4(0.2f, 0.5f, 1.0f, 1.0f);
    icon.unlit = true;
    icon.castsShadow = false;
    out.items.push_back(icon);
}

void MatchSceneScript::BuildSkins(float seconds, DrawList& out) const {
    // Four rows of eight on the clearing by the cage, every one idling and turned a little toward the camera.
    const glm::vec3 origin = Ground(map.jail.x, map.jail.z + 14.0f);
    for (int i = 0; i < ArtLibrary::SKIN_COUNT; ++i) {
        engine::anim::CharacterAnimator animator(art.HumanRig());
        if (i % 5 == 3) animator.SetTrigger("Emote_Hi");
        animator.Update(seconds + 0.37f * static_cast<float>(i));
        const glm::vec3 at = origin + glm::vec3(4.55f - 1.3f * static_cast<float>(i % 8), 0.0f,
                                                1.6f * static_cast<float>(i / 8));
        DrawItem body;
        body.mesh = art.Skin(i);
        body.model = Place(Ground(at.x, at.z), glm::pi<float>() + 0.25f * std::sin(static_cast<float>(i)));
        const auto palette = animator.Player().Palette();
        body.paletteOffset = static_cast<uint32_t>(out.palettes.size());
        body.paletteCount = static_cast<uint32_t>(palette.size());
        out.palettes.insert(out.palettes.end(), palette.begin(), palette.end());
        out.items.push_back(body);
    }
    CameraView cam;
    cam.position = origin + glm::vec3(0.0f, 3.6f, -9.0f);
    cam.rotation = glm::angleAxis(glm::radians(17.0f), glm::vec3(1, 0, 0));
    cam.fovY = 50.0f;
    cam.cullingMask = LayerMask({"Default", "Terrain", "Water"});
    cam.fog = Fog{true, glm::vec3(0.83f), 20.0f, 160.0f};
    out.cameras = {cam};
    out.shadowFocus = origin + glm::vec3(0, 0, 2.0f);
    out.shadowRadius = 12.0f;
    out.light.direction = glm::normalize(glm::vec3(0.55f, -1.0f, 0.6f));
    ApplyLook(LookFor(false), out);
}

void MatchSceneScript::Build(ScriptedView view, float seconds, DrawList& out) {
    out.Clear();
    if (view == ScriptedView::Skins) {
        AddWorld(out);
        BuildSkins(seconds, out);
        return;
    }
    AddWorld(out);
    std::vector<glm::vec3> at(actors.size());
    for (size_t i = 0; i < actors.size(); ++i)
        AddActor(actors[i], seconds, out, at[i]);

    // Our own marker on the minimap, over our icon.
    const glm::vec3 me = at[view == ScriptedView::Ghost ? 6 : 0];
    DrawItem mine;
    mine.mesh = art.Prop("icon_arrow");
    mine.model = Place(me + glm::vec3(0, 9.0f, 0), Yaw(actors[0].to - actors[0].from), 3.0f);
    mine.layer = LayerIndex("Icon");
    mine.tint = glm::vec4(1.0f, 0.85f, 0.1f, 1.0f);
    mine.unlit = true;
    mine.castsShadow = false;
    out.items.push_back(mine);

    // The spear thrown by the wizard at the T-Rex, on its arc; it leaves the hand 0.55 s in and flies 1.2 s.
    const glm::vec3 hand = at[2] + glm::vec3(0, 1.6f, 0), target = at[5] + glm::vec3(0, 2.6f, 0);
    const float flight = std::fmod(std::max(seconds - 0.55f, 0.0f), 1.2f) / 1.2f;
    const glm::vec3 chord = target - hand;
    const glm::vec3 spearAt = hand + chord * flight + glm::vec3(0, 4.0f * flight * (1.0f - flight), 0);
    const glm::vec3 velocity = glm::normalize(chord + glm::vec3(0, 4.0f * (1.0f - 2.0f * flight), 0));
    DrawItem spear;
    spear.mesh = art.Prop("spear");
    spear.model = glm::translate(glm::mat4(1.0f), spearAt) *
                  glm::mat4_cast(glm::rotation(glm::vec3(0, 0, 1), velocity)) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(1.8f));
    spear.layer = LayerIndex("Bullet");
    out.items.push_back(spear);

    // A grenade going off beside the T-Rex: fire, then smoke, bursting again every 2.5 s.
    const glm::vec3 blast = Ground(map.jail.x + 6.1f, map.jail.z + 8.75f) + glm::vec3(0, 0.4f, 0);
    const float age = std::fmod(seconds, 2.5f);
    out.particles.push_back(ParticleBurst{
        blast, {1.0f, 0.55f, 0.12f, 1.0f}, age, 0.9f, 220, 7.0f, 0.35f, -4.0f, 7, LayerIndex("Effect")});
    out.particles.push_back(ParticleBurst{
        blast, {0.45f, 0.43f, 0.42f, 0.8f}, age, 1.8f, 160, 3.0f, 0.6f, 1.0f, 9, LayerIndex("Effect")});

    // The main camera behind its character, as the human camera rig holds it, looking a little down.
    const Actor& owner = actors[view == ScriptedView::Ghost ? 6 : 0];
    const glm::quat rig =
        glm::angleAxis(Yaw(owner.to - owner.from + glm::vec3(-0.001f, 0, 0)), glm::vec3(0, 1, 0)) *
        glm::angleAxis(glm::radians(24.0f), glm::vec3(1, 0, 0));
    CameraView cam;
    cam.position = me + rig * glm::vec3(0.0f, 2.1f + 1.0f, -6.0f - 2.0f);
    cam.rotation = rig * glm::angleAxis(glm::radians(-5.0f), glm::vec3(1, 0, 0));
    cam.fovY = 60.0f;
    cam.farPlane = 400.0f;
    const bool ghostView = view == ScriptedView::Ghost;
    ApplyPlayerView(cam, ghostView);

    const CameraView minimapCam = MinimapCamera(me, ghostView);
    out.cameras = {minimapCam, cam};
    out.shadowFocus = me + rig * glm::vec3(0, 0, 18.0f);
    out.shadowRadius = 32.0f;
    out.light.direction = glm::normalize(glm::vec3(0.35f, -1.0f, -0.2f));
    const DayNightLook look = LookFor(view == ScriptedView::Night);
    ApplyLook(look, out);
    // The minimap's night picture is a darker, bluer island.
    if (look.isNight) {
        for (DrawItem& d : out.items) {
            if (d.layer == LayerIndex("MinimapOnly")) d.tint = glm::vec4(0.45f, 0.5f, 0.7f, 1.0f);
        }
    }
}

} // namespace moorwake::game
