// Scene objects of a map's bots.
#include "game/bots/MapBots.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "game/boot/Enums.h"
#include "game/bots/LobbyAI.h"
#include "game/bots/OnActiveAIMode.h"

namespace moorwake::game {

namespace {
// Sets agentParams.speed rather than ai.speed, because LobbyAI::Start reads the walking speed back
// from the agent. Stamina is set along with its maximum so that a bot starts full.
void Tune(LobbyAI& ai, const BotTuning& t) {
    ai.agentParams.speed = t.speed;
    ai.turnSpeed = t.turnSpeed;
    ai.detectRange = t.detectRange;
    ai.attackRange = t.attackRange;
    ai.angle = t.angle;
    ai.maxStamina = t.maxStamina;
    ai.stamina = t.maxStamina;
    ai.recovStaminaSec = t.recovStaminaSec;
    ai.decStaminaSec = t.decStaminaSec;
}
} // namespace

// Zones come first because placements refer to them by index, then the root and its bots, and last
// the switch that lists the root.
SpawnedBots BuildMapBots(engine::World& world, const MapAsset& map, uint32_t seed) {
    SpawnedBots out;
    std::vector<engine::GameObject*> zones;
    for (const PatrolZone& zone : map.bots.patrolZones) {
        engine::GameObject& parent = world.CreateObject("PatrolZone_" + zone.name);
        for (size_t i = 0; i < zone.points.size(); ++i) {
            engine::GameObject& point = world.CreateObject(zone.name + "_" + std::to_string(i));
            point.transform().SetParent(&parent.transform());
            point.transform().SetPosition(zone.points[i]);
        }
        // One entry per zone in map order, even for a zone without points, since
        // placement.patrolZone indexes this list.
        zones.push_back(&parent);
    }
    out.root = &world.CreateObject("Bots");
    // Deactivated before the first bot goes under it, so no bot is ever added beneath an active
    // root.
    out.root->SetActive(false);
    for (size_t i = 0; i < map.bots.placements.size(); ++i) {
        const BotPlacement& placement = map.bots.placements[i];
        const bool dino = placement.kind == BotKind::Dino;
        engine::GameObject& bot = world.CreateObject(placement.name);
        bot.transform().SetParent(&out.root->transform());
        // The layer must be set before LobbyAI::Awake, which puts it into the body's info;
        // findLayer below relies on the same pairing.
        bot.layer = dino ? engine::layers::DINO_CHAR : engine::layers::HUMAN_CHAR;
        auto& anim = bot.AddComponent<BotAnimator>();
        engine::GameObject& tag = world.CreateObject(placement.name + "_Nickname");
        tag.transform().SetParent(&bot.transform());
        // A local offset, so the tag follows the bot, 0.6 above the default body height of 1.8.
        tag.transform().localPosition = {0.0f, 2.4f, 0.0f};
        auto& text = tag.AddComponent<engine::Text>();
        // The callback is where the fields that Awake depends on are filled, such as the agent
        // settings, the seed and the patrol zone.
        bot.AddComponentWith<LobbyAI>([&](LobbyAI& ai) {
            Tune(ai, dino ? map.bots.dino : map.bots.human);
            ai.isDino = dino;
            if (dino) ai.bodyRadius = 0.8f;
            ai.findLayer = engine::LayerBit(dino ? engine::layers::HUMAN_CHAR : engine::layers::DINO_CHAR);
            ai.terrain = &map.geometry.terrain;
            ai.anim = anim.SelfRef<BotAnimator>();
            ai.nicknameTxt = text.SelfRef<engine::Text>();
            // at() throws on a zone index outside the map's list.
            ai.patrolZoneParent = zones.at(placement.patrolZone)->SelfRef();
            ai.skinCount = SKIN_COUNT;
            // The unsigned arithmetic wraps by definition, and neighbours differ by one. The final
            // 1 matters for seed 0: the bots get 1, 2, 3 and so on, while a plain 0 would make
            // Awake seed the first from the device.
            ai.randomSeed = seed * 2654435761u + static_cast<uint32_t>(i) + 1u;
        });
        out.bots.push_back(&bot);
    }
    // The switch stays outside the root; beneath it, it would be inactive along with the bots it
    // has to wake.
    out.modeSwitch = &world.CreateObject("BotModeSwitch");
    out.modeSwitch->AddComponentWith<OnActiveAIMode>(
        [&](OnActiveAIMode& s) { s.objs.push_back(out.root->SelfRef()); });
    return out;
}

} // namespace moorwake::game
