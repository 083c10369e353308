// A game World on the silent backend with a sound manager whose clips are tiny and named, so what the
// backend records tells which clip played on which source.
#pragma once

#include "../boot/BootFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "game/services/SoundMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace moorwake::testkit {

// Gives the sound tests a World in which each play can be traced back to a clip by name.
// SoundWorld fills the manager's clip fields with tiny clips named after their role, and
// NamedClips adds the index, so a test can match either a whole stem or one variant. The backend
// records the plays, and Played lists their names in order since the history was last cleared.
inline engine::AudioClip NamedClip(const std::string& name) {
    // Parentheses matter: they make 64 samples of value 2000, where braces would make two samples.
    // At 22050 Hz that is about 3 ms.
    return engine::AudioClip(name, 22050, 1, std::vector<int16_t>(64, 2000));
}

// Two entries are the least that lets alternation and random choice show.
inline std::vector<engine::AudioClip> NamedClips(const std::string& stem) {
    return {NamedClip(stem + "0"), NamedClip(stem + "1")};
}

struct SoundWorld {
    SoundWorld() : dir(FreshDir("sound")), g(dir) {
        // The cast gives null unless the World runs on the silent backend. The World owns the
        // backend; this is only a view of it.
        backend = dynamic_cast<engine::NullAudioBackend*>(&engine::Audio(*g.world).Backend());
        mgr = &g.world->CreateObject("SoundMgr").AddComponentWith<game::SoundMgr>([](game::SoundMgr& m) {
            m.sfx_getItem = NamedClip("getItem");
            m.sfx_usedPotion = NamedClip("usedPotion");
            m.sfx_onClickBtn = NamedClip("onClickBtn");
            m.sfx_man_Attack = NamedClips("manAttack");
            m.sfx_woman_Attack = NamedClips("womanAttack");
            m.sfx_man_Dead = NamedClips("manDead");
            m.sfx_woman_Dead = NamedClips("womanDead");
            m.sfx_humanWalk_Grounds = NamedClips("humanGround");
            m.sfx_humanWalk_Waters = NamedClips("humanWater");
            m.sfx_trexAttack = NamedClip("trexAttack");
            m.sfx_trexDamaged = NamedClip("trexDamaged");
            m.sfx_trexDead = NamedClip("trexDead");
            m.sfx_trexRoar = NamedClip("trexRoar");
            m.sfx_trexWalk_Grounds = NamedClips("trexGround");
            m.sfx_trexWalk_Waters = NamedClips("trexWater");
            // The digit is part of the name here: these are two separate fields, not entries of a
            // list.
            m.sfx_explosion_00 = NamedClip("explosion0");
            m.sfx_explosion_01 = NamedClip("explosion1");
        });
    }
    ~SoundWorld() {
        // The World must go before its directory. From here on backend and mgr point at nothing
        // valid.
        g.world.reset();
        std::filesystem::remove_all(dir);
    }
    engine::World& World() { return *g.world; }
    // A character's source: 2-D here, so distance does not change what the tests read.
    engine::AudioSource& CharacterSource(const std::string& name) {
        return g.world->CreateObject(name).AddComponent<engine::AudioSource>();
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& p : backend->History())
            names.push_back(p.clip);
        return names;
    }

    // Declared before g, which is built from it.
    std::filesystem::path dir;
    GameWorld g;
    engine::NullAudioBackend* backend = nullptr;
    game::SoundMgr* mgr = nullptr;
};

} // namespace moorwake::testkit
