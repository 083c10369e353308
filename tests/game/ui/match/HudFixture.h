// A booted game World in its lobby with match rules and the match overlay built beside it, on a manual
// clock, so the overlay can be fed the rules' events without a room.
#pragma once

#include "../../boot/BootFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/boot/GameServices.h"
#include "game/match/GameHandler.h"
#include "game/net/NetworkService.h"
#include "game/ui/match/GameUICtrl.h"
#include "game/ui/match/HudScreen.h"

#include <gtest/gtest.h>

namespace moorwake::game::testing {

struct HudRig {
    explicit HudRig(const std::string& tag) : game(testkit::FreshDir(tag), Config()) {
        if (!game.BootToLobby()) throw std::runtime_error("the boot did not reach the lobby");
        auto& world = *game.world;
        if (auto* lobby = world.Find("LobbyCanvas")) lobby->SetActive(false);
        auto& rules = world.CreateObject("GameHandler").AddComponentWith<GameHandler>([&](GameHandler& g) {
            g.Setup({MatchSettings{}, {}, &Net(world)});
        });
        gh = &rules;
        hud = &BuildMatchHud(world, rules, {});
        world.Step(FRAME); // the overlay subscribes in its first frame
    }
    static AppConfig Config() {
        AppConfig cfg;
        cfg.autoConfirmLanguage = "eng";
        return cfg;
    }
    void Seconds(float s) {
        const int frames = static_cast<int>(s / FRAME + 0.5f);
        for (int i = 0; i < frames; ++i)
            game.world->Step(FRAME);
    }
    engine::World& World() { return *game.world; }
    bool Shown(const char* name) {
        engine::GameObject* obj = game.world->Find(name);
        return obj != nullptr && obj->ActiveInHierarchy();
    }
    const std::string& TextOf(const char* name) {
        return game.world->Find(name)->GetComponent<engine::Text>()->text;
    }

    static constexpr float FRAME = 1.0f / 60.0f;
    testkit::GameWorld game;
    GameHandler* gh = nullptr;
    GameUICtrl* hud = nullptr;
};

} // namespace moorwake::game::testing
