// The boot in one process: first run, later runs, language changes, persistence, and Worlds side by side.
#include "BootFixture.h"

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/boot/DataPool.h"
#include "game/boot/Init.h"
#include "game/ui/text/TextAliases.h"

#include <gtest/gtest.h>

using namespace moorwake;
using namespace moorwake::game;
using testkit::FreshDir;
using testkit::GameWorld;

// Steps whole Worlds through the boot by hand and checks what each one shows and what the next one
// finds. The usual path is to build a GameWorld on a directory, run it until "Lobby" is active,
// change it through Statics() and destroy it; a second GameWorld on the same directory then tells
// what was stored. Tests that are not about the language question set autoConfirmLanguage, because
// a first run without it stays in "Boot" until OnSettingLanguage is called, as this first test
// shows.
TEST(Boot, FirstRunWaitsForTheLanguageChoiceThenLaterRunsDoNot) {
    const auto dir = FreshDir("firstrun");
    {
        // Lives in its own scope so that this World is gone before the next one opens the same
        // directory.
        GameWorld g(dir);
        g.world->LoadScene("Boot");
        // The component is there as soon as LoadScene returns, so the subscription below is in
        // place before the first frame and cannot miss the prompt.
        Init* init = g.world->FindComponent<Init>();
        ASSERT_NE(init, nullptr);
        int prompts = 0;
        auto sub = init->OnNotSettingLanguage.Subscribe([&] { ++prompts; });
        ASSERT_TRUE(g.RunUntil([&] { return init->isCheckVersion.load(); }, 3000));
        // Half a second of game time after the version check: the boot is really waiting for the
        // choice and not just slow.
        for (int i = 0; i < 30; ++i)
            g.world->Step(1.0 / 60);
        EXPECT_EQ(g.world->ActiveSceneName(), "Boot");
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(g.Statics().LanguageHeader(), LanguageCode::eng);
        init->OnSettingLanguage();
        // Ten frames are enough here, as only the choice was holding the boot back.
        ASSERT_TRUE(g.RunUntil([&] { return g.world->ActiveSceneName() == "Lobby"; }, 10));
    }
    GameWorld again(dir);
    again.world->LoadScene("Boot");
    int prompts = 0;
    auto sub = again.world->FindComponent<Init>()->OnNotSettingLanguage.Subscribe([&] { ++prompts; });
    ASSERT_TRUE(again.RunUntil([&] { return again.world->ActiveSceneName() == "Lobby"; }, 3000));
    EXPECT_EQ(prompts, 0);

    // Clearing preferences brings the prompt back but keeps profile and options.
    const std::string nick = again.Statics().Nickname();
    ASSERT_TRUE(Services(*again.world).Prefs().DeleteAll());
    // A missing number reads as 0, which is how the cleared choice shows.
    EXPECT_EQ(Services(*again.world).Prefs().GetInt(Init::SETTING_LANGUAGE), 0);
    EXPECT_TRUE(Services(*again.world).Saves().Has("UserInfo"));
    EXPECT_TRUE(Services(*again.world).Saves().Has("OptionInfo"));
    EXPECT_EQ(again.Statics().Nickname(), nick);
}

TEST(Boot, TablesAlreadyPresentAreNotReadAgain) {
    AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    GameWorld g(FreshDir("preloaded"), cfg);
    DataPool& data = Services(*g.world).Data();
    // A copy of the rows. Changing only one price keeps the other columns usable for the boot that
    // follows.
    TableRowList custom = data.SkinData();
    custom[0]["price"] = "12345";
    // Has to come before the boot. If the boot read the table again, the price from the file would
    // replace this one.
    data.SetSkinData(custom);
    ASSERT_TRUE(g.BootToLobby());
    EXPECT_EQ(data.SkinData()[0].at("price"), "12345");
}

TEST(Boot, LanguageChangeRewritesFollowingLabelsOnly) {
    AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    GameWorld g(FreshDir("language"), cfg);
    ASSERT_TRUE(g.BootToLobby());
    auto& w = *g.world;
    auto& followObj = w.CreateObject("follow");
    // The Text goes on first, because the alias component added next fills it in.
    auto& followText = followObj.AddComponent<engine::Text>();
    followObj.AddComponentWith<TextMeshUGUIAlias>([](TextMeshUGUIAlias& a) { a.alias = "SKIN_BTN_EQUIP"; });
    auto& fixedObj = w.CreateObject("fixed");
    auto& fixedText = fixedObj.AddComponent<engine::Text>();
    fixedObj.AddComponentWith<TextAlias>([](TextAlias& a) { a.alias = "SKIN_BTN_EQUIP"; });
    auto& toggleObj = w.CreateObject("server");
    toggleObj.AddComponent<engine::Toggle>();
    auto& serverText = w.CreateObject("serverLabel").AddComponent<engine::Text>();
    // The label hangs below the toggle before Toggle_Server is added; being its child is the only
    // link between the two.
    serverText.gameObject().transform().SetParent(&toggleObj.transform());
    toggleObj.AddComponentWith<Toggle_Server>([](Toggle_Server& t) { t.serverCode = ServerCode::asia; });

    DataPool& data = Services(w).Data();
    // No frame has run since the components were added, so the texts must have been filled in
    // while adding them.
    const std::string eng = followText.text;
    const std::string engServer = serverText.text;
    EXPECT_EQ(eng, data.GetSpecificLanguageClientData(LanguageCode::eng, "SKIN_BTN_EQUIP"));
    int changes = 0;
    auto sub = g.Statics().OnChangeLanguageCode.Subscribe([&](LanguageCode) { ++changes; });
    g.Statics().SetLanguageHeader(LanguageCode::eng); // unchanged: nothing
    EXPECT_EQ(changes, 0);
    g.Statics().SetLanguageHeader(LanguageCode::kor);
    // Checked without a Step: the subscribers and the labels are updated inside SetLanguageHeader.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(followText.text, data.GetSpecificLanguageClientData(LanguageCode::kor, "SKIN_BTN_EQUIP"));
    EXPECT_NE(followText.text, eng);
    EXPECT_EQ(fixedText.text, eng);
    EXPECT_NE(serverText.text, engServer);
}

TEST(Boot, FocusLossSavesTheProfileButOptionChangesWaitForTheirSave) {
    const auto dir = FreshDir("focus");
    AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    {
        GameWorld g(dir, cfg);
        ASSERT_TRUE(g.BootToLobby());
        // With an argument this adds corn, while Corn() reads it. A new profile starts at 0, so
        // 250 is expected later.
        g.Statics().GetCorn(250);
        g.Statics().GetEXP(40);
        // Unlocking also puts the skin on, which is why SkinIdx() is 5 after the restart.
        g.Statics().UnlockSkin(5);
        g.Statics().SetVolume(0.9f);
        // The only trigger for a save after these changes; the test calls no save itself.
        g.world->SetFocus(false);
    }
    GameWorld g(dir, cfg);
    ASSERT_TRUE(g.BootToLobby());
    EXPECT_EQ(g.Statics().Corn(), 250);
    EXPECT_EQ(g.Statics().EXP(), 40);
    EXPECT_EQ(g.Statics().SkinIdx(), 5);
    // 0.5 is the first-run default that was already stored; 0.9 was only in memory and went with
    // the first World.
    EXPECT_EQ(g.Statics().Volume(), 0.5f);
}

TEST(Boot, TwoWorldsInOneProcessAreIndependent) {
    AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    GameWorld a(FreshDir("worldA"), cfg, 4096, 7);
    GameWorld b(FreshDir("worldB"), cfg, 4096, 7);
    ASSERT_TRUE(a.BootToLobby());
    ASSERT_TRUE(b.BootToLobby());
    // Same seed, same draws: the two new nicknames agree; the draws are each World's own afterwards.
    EXPECT_EQ(a.Statics().Nickname(), b.Statics().Nickname());
    const int32_t drawA = a.world->Rand().Range(0, 1000000);
    b.world->Rand().Range(0, 10);
    EXPECT_NE(b.world->Rand().Range(0, 1000000), drawA);

    a.Statics().GetCorn(300);
    a.Statics().SetNickname("Alpha");
    a.Statics().SaveUserInfoData();
    EXPECT_EQ(b.Statics().Corn(), 0);
    EXPECT_NE(b.Statics().Nickname(), "Alpha");

    a.Statics().SetLanguageHeader(LanguageCode::jp);
    EXPECT_EQ(b.Statics().LanguageHeader(), LanguageCode::eng);
    EXPECT_NE(Services(*a.world).Data().GetClientAliasData("SKIN_BTN_EQUIP"),
              Services(*b.world).Data().GetClientAliasData("SKIN_BTN_EQUIP"));

    int ranA = 0, ranB = 0;
    a.Statics().EnqueueAct([&] { ++ranA; });
    b.world->Step(1.0 / 60);
    EXPECT_EQ(ranB, 0);
    EXPECT_EQ(ranA, 0);
    a.world->Step(1.0 / 60);
    EXPECT_EQ(ranA, 1);

    const auto dirB = Services(*b.world).Config().dataDir;
    b.world.reset(); // the folder is one World's at a time
    GameWorld reopenedB(dirB, cfg);
    reopenedB.Statics().LoadOrCreateRecords();
    EXPECT_EQ(reopenedB.Statics().Corn(), 0);
}

TEST(Boot, TheConfirmedLanguageIsTheLanguageOfTheNextStart) {
    // Neither language is the first-run default, eng, so falling back to it would be noticed.
    for (const LanguageCode lang : {LanguageCode::kor, LanguageCode::th}) {
        SCOPED_TRACE(ToName(lang));
        const auto dir = FreshDir("keeplang");
        {
            AppConfig cfg;
            cfg.autoConfirmLanguage = std::string(ToName(lang));
            GameWorld first(dir, cfg);
            ASSERT_TRUE(first.BootToLobby());
            ASSERT_EQ(first.Statics().LanguageHeader(), lang);
        }
        // No language given now: the boot must neither ask again nor fall back to the first-run default.
        GameWorld next(dir);
        next.world->LoadScene("Boot");
        int prompts = 0;
        auto sub = next.world->FindComponent<Init>()->OnNotSettingLanguage.Subscribe([&] { ++prompts; });
        ASSERT_TRUE(next.RunUntil([&] { return next.world->ActiveSceneName() == "Lobby"; }, 3000));
        EXPECT_EQ(prompts, 0);
        EXPECT_EQ(next.Statics().LanguageHeader(), lang);
        // The texts must follow as well as the header: a lookup in the current language has to
        // match one that names the language.
        DataPool& data = Services(*next.world).Data();
        EXPECT_EQ(data.GetClientAliasData("SKIN_BTN_EQUIP"),
                  data.GetSpecificLanguageClientData(lang, "SKIN_BTN_EQUIP"));
    }
}
