// A booted client in the lobby on a manual clock whose UTC time follows the World's real time, for the
// skin shop, the timed reward and the review prompt.
#pragma once

#include "../boot/BootFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTree.h"
#include "game/boot/DataPool.h"
#include "game/boot/DateTimeText.h"
#include "game/ui/lobby/Popups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace moorwake::testkit {

// UTC now = start + the World's real time + a shift (a clock the player changed).
struct TestUtc {
    game::UtcTime start{std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours(12)};
    std::chrono::seconds shift{0};
    engine::World* world = nullptr;
    game::UtcTime Now() const {
        const double real = world != nullptr ? world->GetTime().unscaledTime : 0.0;
        return start + shift + std::chrono::seconds(static_cast<int64_t>(real));
    }
};

struct ShopClient {
    // A client on a data directory that outlives it when given (a later start of the same install).
    explicit ShopClient(std::filesystem::path at = {}, std::shared_ptr<TestUtc> clock = {})
        : owned(at.empty()), dir(owned ? FreshDir("ui-shop") : std::move(at)),
          utc(clock ? std::move(clock) : std::make_shared<TestUtc>()), game(dir, Config(utc)) {
        utc->world = game.world.get();
    }
    ~ShopClient() {
        utc->world = nullptr;
        game.world.reset();
        if (owned) std::filesystem::remove_all(dir);
    }
    static game::AppConfig Config(const std::shared_ptr<TestUtc>& utc) {
        game::AppConfig cfg;
        cfg.autoConfirmLanguage = "eng";
        cfg.utcNow = [utc] { return std::chrono::system_clock::time_point(utc->Now()); };
        return cfg;
    }
    engine::World& World() { return *game.world; }
    game::GameManagerStatics& Statics() { return game.Statics(); }
    bool ToLobby() { return game.BootToLobby() && (Frames(2), true); }
    // Loads the lobby again (its objects start afresh and read the profile as it is now).
    void ReloadLobby() {
        World().LoadScene("Lobby");
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            World().Step(1.0 / 60.0);
    }
    // Whole seconds of real time, a frame at a time.
    void Seconds(int n) { Frames(n * 60); }
    template <typename T> T& Get(const std::string& name) {
        engine::GameObject* object = World().Find(name);
        EXPECT_NE(object, nullptr) << name;
        T* c = object != nullptr ? object->GetComponent<T>() : nullptr;
        if (c == nullptr) throw std::runtime_error("no " + name);
        return *c;
    }
    bool Press(const std::string& name) { return Get<engine::Button>(name).Press(); }
    std::string Alias(const char* alias) { return game::Services(World()).Data().GetClientAliasData(alias); }
    game::PopupMgr& Popups() { return *World().FindComponent<game::PopupMgr>(); }
    // Lays the screen out as a wide window would (scroll lists make their rows here).
    void Layout(engine::Vec2 canvas = {1920, 1080}) {
        engine::UiTree tree;
        tree.Rebuild(World(), canvas);
    }

    bool owned;
    std::filesystem::path dir;
    std::shared_ptr<TestUtc> utc;
    GameWorld game;
};

} // namespace moorwake::testkit
