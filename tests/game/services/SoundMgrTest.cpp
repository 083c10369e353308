// The sound manager: which types play on which source, clip choice, volume, the single instance.
#include "SoundFixture.h"

#include "engine/ui/Button.h"
#include "game/boot/GameManager.h"
#include "game/services/PlaySFX_OnClickBtn.h"
#include "game/services/SoundMgrClips.h"

#include <set>

namespace moorwake::game {
namespace {

using testkit::SoundWorld;

// Plays sound types through the manager and reads from the recording backend which clip came out,
// on which source and how loud. PlaySFX has two forms, one for the manager's own source and one
// for a source passed in, and a type given to the wrong form stays silent. Each test builds its
// own SoundWorld, so alternation flags and history start fresh. The later tests cover the instance
// kept per World, loading clips from the assets and the component that makes buttons click.
TEST(SoundMgr, InterfaceTypesPlayOnlyOnTheManagersSourceCharacterTypesOnlyOnTheCharacters) {
    SoundWorld s;
    engine::AudioSource& human = s.CharacterSource("Human");
    const uint64_t own = s.mgr->Source()->Id();
    struct Case {
        SFXType type;
        const char* onManager;   // clip heard from PlaySFX(type), "" for none
        const char* onCharacter; // clip heard from PlaySFX(source, type), "" for none
    };
    // No row has a clip in both columns. The explosions are silent in both, because their clips
    // are fetched with GetAudioClip instead.
    const Case cases[] = {
        {SFXType::none, "", ""},
        {SFXType::manAttack, "", "manAttack"},
        {SFXType::womanAttack, "", "womanAttack"},
        {SFXType::manDead, "", "manDead"},
        {SFXType::womanDead, "", "womanDead"},
        {SFXType::humanRun_Ground, "", "humanGround"},
        {SFXType::humanWalk_Water, "", "humanWater"},
        {SFXType::trexAttack, "", "trexAttack"},
        {SFXType::trexDamaged, "", "trexDamaged"},
        {SFXType::trexDead, "", "trexDead"},
        {SFXType::trexRoar, "", "trexRoar"},
        {SFXType::trexRun_Ground, "", "trexGround"},
        {SFXType::trexWalk_Water, "", "trexWater"},
        {SFXType::getItem, "getItem", ""},
        {SFXType::usedPotion, "usedPotion", ""},
        {SFXType::onClickBtn, "onClickBtn", ""},
        {SFXType::unused_01, "", ""},
        {SFXType::explosion_00, "", ""},
        {SFXType::explosion_01, "", ""},
    };
    for (const auto& c : cases) {
        const std::string name(ToName(c.type));
        // Cleared before each of the two calls, so a single entry can only come from the call just
        // made.
        s.backend->ClearHistory();
        s.mgr->PlaySFX(c.type);
        if (*c.onManager == '\0') {
            EXPECT_TRUE(s.backend->History().empty()) << name << " played on the manager";
        } else {
            ASSERT_EQ(s.backend->History().size(), 1u) << name;
            EXPECT_EQ(s.backend->History()[0].clip, c.onManager);
            EXPECT_EQ(s.backend->History()[0].sourceId, own) << name;
        }
        s.backend->ClearHistory();
        s.mgr->PlaySFX(human, c.type);
        if (*c.onCharacter == '\0') {
            EXPECT_TRUE(s.backend->History().empty()) << name << " played on a character";
        } else {
            ASSERT_EQ(s.backend->History().size(), 1u) << name;
            // Lists end in the clip's index; single clips are named as they are.
            EXPECT_EQ(s.backend->History()[0].clip.rfind(c.onCharacter, 0), 0u) << name;
            EXPECT_EQ(s.backend->History()[0].sourceId, human.Id()) << name;
        }
    }
}

TEST(SoundMgr, ExplosionClipsAreHandedOutOthersAreNot) {
    SoundWorld s;
    ASSERT_NE(s.mgr->GetAudioClip(SFXType::explosion_00), nullptr);
    EXPECT_EQ(s.mgr->GetAudioClip(SFXType::explosion_00)->Name(), "explosion0");
    EXPECT_EQ(s.mgr->GetAudioClip(SFXType::explosion_01)->Name(), "explosion1");
    // trexRoar and onClickBtn do have clips, but those are only played by the manager and not
    // given out.
    for (SFXType t : {SFXType::none, SFXType::trexRoar, SFXType::onClickBtn, SFXType::unused_01})
        EXPECT_EQ(s.mgr->GetAudioClip(t), nullptr) << ToName(t);
}

TEST(SoundMgr, VoicesPickFromTheirListStepsAlternateAcrossGroundAndWater) {
    SoundWorld s;
    engine::AudioSource& src = s.CharacterSource("Human");
    std::set<std::string> voices;
    // If both clips are equally likely, 40 picks miss one of them about twice in 10^12 runs, so
    // the check is stable without a fixed seed.
    for (int i = 0; i < 40; ++i)
        s.mgr->PlaySFX(src, SFXType::womanDead);
    for (const auto& name : s.Played())
        voices.insert(name);
    // A set ignores order and repeats, since only the choice of clips matters here.
    EXPECT_EQ(voices, (std::set<std::string>{"womanDead0", "womanDead1"}));

    s.backend->ClearHistory();
    // The human flag runs 0, 1, 0, 1 over ground and water alike, and the T-Rex flag 0, 1. Hence
    // the human's third step is humanWater0, and the T-Rex's second is trexWater1.
    for (SFXType t : {SFXType::humanRun_Ground, SFXType::humanRun_Ground, SFXType::humanWalk_Water,
                      SFXType::trexRun_Ground, SFXType::humanRun_Ground, SFXType::trexWalk_Water})
        s.mgr->PlaySFX(src, t);
    // The T-Rex has its own flag: its steps do not disturb the humans' alternation.
    EXPECT_EQ(s.Played(), (std::vector<std::string>{"humanGround0", "humanGround1", "humanWater0",
                                                    "trexGround0", "humanGround1", "trexWater1"}));
}

TEST(SoundMgr, EveryPlayIsAtTheOptionsVolume) {
    SoundWorld s;
    engine::AudioSource& src = s.CharacterSource("Rex");
    GameManager::Statics(s.World()).SetVolume(0.25f);
    s.mgr->PlaySFX(SFXType::getItem);
    s.mgr->PlaySFX(src, SFXType::trexRoar);
    // The volume is read at each play, not once at the start. At zero a play is left out of the
    // history altogether, so four calls give two entries.
    GameManager::Statics(s.World()).SetVolume(0.0f);
    s.mgr->PlaySFX(SFXType::onClickBtn);
    s.mgr->PlaySFX(src, SFXType::trexRoar);
    ASSERT_EQ(s.backend->History().size(), 2u) << "a muted game plays nothing";
    EXPECT_FLOAT_EQ(s.backend->History()[0].gain, 0.25f);
    EXPECT_FLOAT_EQ(s.backend->History()[1].gain, 0.25f);
}

TEST(SoundMgr, OneInstancePerWorldThatOutlivesSceneLoads) {
    SoundWorld s;
    engine::World& w = s.World();
    EXPECT_EQ(SoundMgr::GetInstance(w), s.mgr);
    // A second manager must not take over from the first.
    w.CreateObject("SoundMgr2").AddComponent<SoundMgr>();
    EXPECT_EQ(SoundMgr::GetInstance(w), s.mgr);
    w.RegisterScene("Empty", [](engine::World&) {});
    w.LoadScene("Empty");
    // One frame is stepped after the load. The first manager is still there although the new scene
    // is empty, and the duplicate's object is gone.
    w.Step(1.0 / 60.0);
    EXPECT_EQ(SoundMgr::GetInstance(w), s.mgr);
    EXPECT_EQ(w.Find("SoundMgr2"), nullptr);
    // And another World has its own.
    testkit::SoundWorld other;
    // The instance belongs to the World and not to the process, so several Worlds can live side by
    // side.
    EXPECT_NE(SoundMgr::GetInstance(other.World()), s.mgr);
}

TEST(SoundMgr, ClipsComeFromTheAssetsAndAMissingFileIsNamed) {
    SoundWorld s;
    SoundMgr& built = AddSoundMgr(s.World());
    EXPECT_EQ(&built, s.mgr) << "the World had a manager already";

    SoundMgr fresh; // only its clip fields are read into
    // The list holds one error per file that failed, so an empty list means that all were read.
    EXPECT_EQ(LoadSoundMgrClips(fresh, std::filesystem::path(MOORWAKE_ASSET_DIR) / "sounds"),
              std::vector<std::string>{});
    for (const auto* list :
         {&fresh.sfx_humanWalk_Grounds, &fresh.sfx_humanWalk_Waters, &fresh.sfx_trexWalk_Grounds,
          &fresh.sfx_trexWalk_Waters, &fresh.sfx_man_Attack, &fresh.sfx_woman_Dead})
        EXPECT_EQ(list->size(), 2u);
    EXPECT_FALSE(fresh.sfx_trexRoar.Empty());
    // Compares the real assets, so replacing a sound file with one of another length can break
    // this line.
    EXPECT_GT(fresh.sfx_explosion_01.LengthSeconds(), fresh.sfx_onClickBtn.LengthSeconds());

    // Reuses the filled object on purpose: a failed load must leave its fields empty and not keep
    // the earlier clips.
    const auto errors = LoadSoundMgrClips(fresh, s.dir / "no-sounds-here");
    // One error per file: 9 single clips and 8 lists of two make 25.
    ASSERT_EQ(errors.size(), 25u);
    EXPECT_NE(errors[0].find("no-sounds-here/getItem.wav"), std::string::npos) << errors[0];
    EXPECT_TRUE(fresh.sfx_getItem.Empty());
    // The list itself is empty, rather than holding two empty clips.
    EXPECT_TRUE(fresh.sfx_humanWalk_Grounds.empty());
}

TEST(PlaySFX_OnClickBtn, EveryPressClicksOnTheManagersSource) {
    SoundWorld s;
    auto& before = s.World().CreateObject("PlayBtn");
    auto& playBtn = before.AddComponent<engine::Button>();
    before.AddComponent<PlaySFX_OnClickBtn>();
    // The other order, as a scene may build it: the sound component first, the button afterwards.
    auto& after = s.World().CreateObject("ShopBtn");
    after.AddComponent<PlaySFX_OnClickBtn>();
    auto& shopBtn = after.AddComponent<engine::Button>();
    // This frame comes before any press, so the sound component can find a button that was added
    // after it.
    s.World().Step(1.0 / 60.0);

    playBtn.Press();
    shopBtn.Press();
    // A button that is not interactable ignores the press, so the third press adds no click.
    shopBtn.SetInteractable(false);
    shopBtn.Press();
    ASSERT_EQ(s.Played(), (std::vector<std::string>{"onClickBtn", "onClickBtn"}));
    EXPECT_EQ(s.backend->History()[1].sourceId, s.mgr->Source()->Id());
}

} // namespace
} // namespace moorwake::game
