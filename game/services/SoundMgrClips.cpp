// Which file holds which clip of the sound manager; the names are those tools/sounds writes.
#include "game/services/SoundMgrClips.h"

#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/GameServices.h"
#include "game/services/SoundMgr.h"

#include <spdlog/logger.h>

#include <stdexcept>

namespace moorwake::game {

namespace {
// Fills the sound manager's clips from WAV files and creates the manager where the World has none.
// ClipReader gathers read errors instead of stopping, so one unreadable file does not keep the
// rest from loading. LoadSoundMgrClips hands the messages back and AddSoundMgr logs them.
class ClipReader {
  public:
    explicit ClipReader(const std::filesystem::path& folder) : dir(folder) {}

    void One(engine::AudioClip& into, const std::string& name) {
        // Emptied first, so a failed read leaves an empty clip and not the one held before.
        into = {};
        try {
            into = engine::ReadWavFile(dir / (name + ".wav"));
        } catch (const std::runtime_error& ex) {
            errors.emplace_back(ex.what());
        }
    }
    void List(std::vector<engine::AudioClip>& into, const std::string& stem, int count) {
        into.clear();
        for (int i = 0; i < count; ++i) {
            engine::AudioClip clip;
            // The stem "man_dead" with a count of 2 reads man_dead_0.wav and man_dead_1.wav.
            One(clip, stem + "_" + std::to_string(i));
            // Unread clips are left out, so the list can be shorter than count: if only number 1
            // loads, it sits at index 0.
            if (!clip.Empty()) into.push_back(std::move(clip));
        }
    }

    std::vector<std::string> errors;

  private:
    std::filesystem::path dir;
};
} // namespace

std::vector<std::string> LoadSoundMgrClips(SoundMgr& m, const std::filesystem::path& dir) {
    ClipReader r(dir);
    r.One(m.sfx_getItem, "getItem");
    r.One(m.sfx_usedPotion, "usedPotion");
    r.One(m.sfx_onClickBtn, "onClickBtn");
    r.List(m.sfx_man_Attack, "man_attack", 2);
    r.List(m.sfx_woman_Attack, "woman_attack", 2);
    r.List(m.sfx_man_Dead, "man_dead", 2);
    r.List(m.sfx_woman_Dead, "woman_dead", 2);
    r.List(m.sfx_humanWalk_Grounds, "human_walk_ground", 2);
    r.List(m.sfx_humanWalk_Waters, "human_walk_water", 2);
    r.One(m.sfx_trexAttack, "trex_attack");
    r.One(m.sfx_trexDamaged, "trex_damaged");
    r.One(m.sfx_trexDead, "trex_dead");
    r.One(m.sfx_trexRoar, "trex_roar");
    r.List(m.sfx_trexWalk_Grounds, "trex_walk_ground", 2);
    r.List(m.sfx_trexWalk_Waters, "trex_walk_water", 2);
    r.One(m.sfx_explosion_00, "explosion_00");
    r.One(m.sfx_explosion_01, "explosion_01");
    // A member of a local is not moved on return by itself, so without the move the messages would
    // be copied.
    return std::move(r.errors);
}

SoundMgr& AddSoundMgr(engine::World& world) {
    // A manager already registered is returned as it is, without reading its clips again.
    if (SoundMgr* existing = SoundMgr::GetInstance(world)) return *existing;
    const std::filesystem::path dir = Services(world).Config().assetDir / "sounds";
    auto& obj = world.CreateObject("SoundMgr");
    // Added before the manager, whose Awake looks for a source on the same object.
    obj.AddComponent<engine::AudioSource>();
    return obj.AddComponentWith<SoundMgr>([&](SoundMgr& mgr) {
        for (const auto& error : LoadSoundMgrClips(mgr, dir))
            world.Log().error("sound clip missing, it stays silent: {}", error);
    });
}

} // namespace moorwake::game
