// The character sound control: footstep rhythm per kind and state, event sounds, silence after death.
#include "SoundFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "game/boot/GameManager.h"
#include "game/services/CharSFXCtrl.h"

#include <cmath>

namespace moorwake::game {
namespace {

using testkit::SoundWorld;

// A character as far as its sounds go; the test moves it by changing `state`.
struct FakeChar {
    bool human = true;
    bool man = true;
    CharSFXState state;
    engine::Event<> onTakeDamage;
    engine::Event<> onDeath;
    engine::Event<> onAttack;
    engine::Event<ItemType, CharType> onActiveSkill;
};

// Lets the control read a FakeChar through the interface it expects. It holds a reference, not a
// copy, so a state the test changes between two runs is seen at the next query.
class FakeCharView : public CharSFXCharacter {
  public:
    explicit FakeCharView(FakeChar& c) : c(c) {}
    bool IsHuman() const override { return c.human; }
    bool IsMan() const override { return c.man; }
    CharSFXState State() const override { return c.state; }
    // Hands out the fake's own events, so whatever the control subscribes is reached by the test's
    // Invoke calls. The first three share one type, so swapping them would still compile and only
    // sound wrong.
    CharSFXEvents Events() override { return {&c.onTakeDamage, &c.onDeath, &c.onAttack, &c.onActiveSkill}; }

  private:
    FakeChar& c;
};

// Builds on SoundWorld so that the sound manager is there before the first character is added.
struct Peer : SoundWorld {
    // Without a source the character is heard by its position, which one test below needs.
    CharSFXCtrl& Add(const std::string& name, FakeChar& c, bool withSource = true) {
        auto& obj = World().CreateObject(name);
        if (withSource) obj.AddComponent<engine::AudioSource>();
        return obj.AddComponentWith<CharSFXCtrl>(
            [&](CharSFXCtrl& ctrl) { ctrl.character = std::make_unique<FakeCharView>(c); });
    }
    // Steps at 60 frames a second; the game time of every play.
    std::vector<double> Run(double seconds) {
        std::vector<double> at;
        // Starts from the current count, so plays from before this run are left out of the result.
        uint64_t seen = backend->PlayCount();
        // Rounded, not cut, because a product such as 1.6 × 60 may land just under the whole
        // number and lose a frame.
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            World().Step(1.0 / 60.0);
            // One entry per play: two characters stepping in the same frame give the same time
            // twice.
            for (; seen < backend->PlayCount(); ++seen)
                at.push_back(World().GetTime().time);
        }
        return at;
    }
};

TEST(CharSFXCtrl, FootstepTypeByKindAndState) {
    struct Case {
        bool human, move, run, water;
        SFXType step;
    };
    // Water beats running: any movement in water gives the water step. On dry ground only running
    // is heard, and standing still is silent everywhere.
    const Case cases[] = {
        {true, false, false, false, SFXType::none},
        {true, false, false, true, SFXType::none},
        {true, true, false, false, SFXType::none},
        {true, true, true, false, SFXType::humanRun_Ground},
        {true, true, false, true, SFXType::humanWalk_Water},
        {true, true, true, true, SFXType::humanWalk_Water},
        {false, true, false, false, SFXType::none},
        {false, true, true, false, SFXType::trexRun_Ground},
        {false, true, false, true, SFXType::trexWalk_Water},
        {false, true, true, true, SFXType::trexWalk_Water},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FootstepType(c.human, {c.move, c.run, c.water}), c.step)
            << c.human << c.move << c.run << c.water;
    }
}

TEST(CharSFXCtrl, StepsComeAtEachKindsPace) {
    struct Case {
        const char* what;
        bool human;
        CharSFXState state;
        const char* clip; // stem of the clips heard, "" for silence
        double interval;
    };
    // Clip and pace are chosen apart from each other: a human running in water keeps the water
    // clips but steps every 0.3 s instead of 0.5 s.
    const Case cases[] = {
        {"human walking on ground", true, {true, false, false}, "", 0.0},
        {"human standing in water", true, {false, false, true}, "", 0.0},
        {"human walking in water", true, {true, false, true}, "humanWater", 0.5},
        {"human running on ground", true, {true, true, false}, "humanGround", 0.3},
        {"human running in water", true, {true, true, true}, "humanWater", 0.3},
        {"T-Rex walking on ground", false, {true, false, false}, "", 0.0},
        {"T-Rex running on ground", false, {true, true, false}, "trexGround", 0.52},
        {"T-Rex walking in water", false, {true, false, true}, "trexWater", 0.59},
    };
    for (const auto& c : cases) {
        // A fresh World per row, so neither the step timer nor the left and right alternation
        // carries over from the row before.
        Peer p;
        FakeChar ch;
        ch.human = c.human;
        ch.state = c.state;
        p.Add("Char", ch);
        const std::vector<double> at = p.Run(3.0);
        if (*c.clip == '\0') {
            EXPECT_TRUE(at.empty()) << c.what;
            continue;
        }
        // The slowest pace, 0.59 s, fits about five steps into 3 s. Too few steps would leave the
        // gap check below with little or nothing to compare.
        ASSERT_GE(at.size(), 4u) << c.what;
        // For example, 0.52 s is 31.2 frames, so the step falls on frame 32, about 0.533 s after
        // the last. One frame of tolerance covers this, and 1e-6 covers rounding.
        for (size_t i = 1; i < at.size(); ++i) // a step lands on the first frame past its delay
            EXPECT_NEAR(at[i] - at[i - 1], c.interval, 1.0 / 60.0 + 1e-6) << c.what << " step " << i;
        // rfind from position 0 is a prefix test, so both numbered clips of a stem pass.
        for (const auto& name : p.Played())
            EXPECT_EQ(name.rfind(c.clip, 0), 0u) << c.what << ": " << name;
    }
}

TEST(CharSFXCtrl, StartingToMoveIsHeardWithinOneWalkDelay) {
    Peer p;
    FakeChar ch;
    p.Add("Char", ch);
    // A full second of standing comes first, so any timer has settled into its idle rhythm before
    // the run starts.
    EXPECT_TRUE(p.Run(1.0).empty());
    ch.state = {true, true, false};
    const auto at = p.Run(1.0);
    ASSERT_FALSE(at.empty());
    // World time goes on across both runs, so the first second is taken off. The bound is one walk
    // delay plus the frame on which the step lands.
    EXPECT_LE(at[0] - 1.0, CharSFXCtrl::HUMAN_WALK_DELAY + 1.0 / 60.0);
}

TEST(CharSFXCtrl, TwoRunningHumansShareOneAlternation) {
    Peer p;
    FakeChar a;
    FakeChar b;
    a.state = b.state = {true, true, false};
    p.Add("A", a);
    p.Add("B", b);
    // At 0.3 s a step each human takes about five steps, ten in all, so asking for eight leaves
    // some slack.
    p.Run(1.6);
    const auto played = p.Played();
    ASSERT_GE(played.size(), 8u);
    // Both controls play through the same manager, which holds the alternation, so the clips
    // alternate over all plays and not per character.
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ(played[i], i % 2 == 0 ? "humanGround0" : "humanGround1") << "step " << i;
    // A steps on the even clip and B on the odd one every time: each hears both clips only together.
    EXPECT_EQ(p.backend->History()[0].sourceId, p.backend->History()[2].sourceId);
}

TEST(CharSFXCtrl, EventSoundsFollowKindAndVoice) {
    struct Case {
        const char* what;
        bool human, man;
        std::vector<std::string> heard; // attack, damage, roar skill, other skill
    };
    // A hurt human is heard with the clips of the death list, while the T-Rex has a damage clip of
    // its own. Humans have no third entry because no skill makes them roar.
    const Case cases[] = {
        {"man", true, true, {"manAttack", "manDead"}},
        {"woman", true, false, {"womanAttack", "womanDead"}},
        {"T-Rex", false, false, {"trexAttack", "trexDamaged", "trexRoar"}},
    };
    for (const auto& c : cases) {
        Peer p;
        FakeChar ch;
        ch.human = c.human;
        ch.man = c.man;
        p.Add("Char", ch);
        // Gives the control a frame before the events fire. The character stands still, so this
        // adds no footstep to the list.
        p.World().Step(1.0 / 60.0);
        ch.onAttack.Invoke();
        ch.onTakeDamage.Invoke();
        // Only the T-Rex's own skill roars; a human using a grenade or the T-Rex type on a human is quiet.
        ch.onActiveSkill.Invoke(ItemType::TrexSkill, c.human ? CharType::Human : CharType::T_Rex);
        ch.onActiveSkill.Invoke(ItemType::Bullet_Grenade, CharType::T_Rex);
        std::vector<std::string> stems;
        for (const auto& name : p.Played()) {
            // Clips from a list end in 0 or 1 and the choice varies, so the digit is cut off;
            // single clips such as trexRoar stay whole. The empty check guards back().
            const bool listed = !name.empty() && (name.back() == '0' || name.back() == '1');
            stems.push_back(listed ? name.substr(0, name.size() - 1) : name);
        }
        EXPECT_EQ(stems, c.heard) << c.what;
    }
}

TEST(CharSFXCtrl, ACharacterWithoutASourceIsHeardWhereItStands) {
    Peer p;
    FakeChar ch;
    CharSFXCtrl& ctrl = p.Add("Char", ch, false);
    ctrl.transform().SetPosition({12.0f, 0.0f, 0.0f});
    p.World().CreateObject("Camera").AddComponent<engine::AudioListener>();
    p.World().Step(1.0 / 60.0);
    ch.onAttack.Invoke();
    // Far enough to be out of hearing: the second attack must leave the history at one entry.
    ctrl.transform().SetPosition({500.0f, 0.0f, 0.0f});
    ch.onAttack.Invoke();
    ASSERT_EQ(p.backend->History().size(), 1u) << "out of hearing, nothing is played";
    const auto& heard = p.backend->History()[0];
    EXPECT_FLOAT_EQ(heard.pan, 1.0f);
    EXPECT_GT(heard.gain, 0.0f);
    // Audible but below the options' volume, which shows that distance has lowered the gain.
    EXPECT_LT(heard.gain, GameManager::Statics(p.World()).Volume());
}

TEST(CharSFXCtrl, ADeadCharacterMakesNoMoreSounds) {
    for (bool human : {true, false}) {
        Peer p;
        FakeChar ch;
        ch.human = human;
        ch.man = false;
        // Running in water would go on producing steps, so silence later on can only come from the
        // death.
        ch.state = {true, true, true};
        CharSFXCtrl& ctrl = p.Add("Char", ch);
        ASSERT_FALSE(p.Run(1.0).empty());
        // Drops the footsteps heard so far, so that exactly one entry after the death is the cry
        // itself.
        p.backend->ClearHistory();
        ch.onDeath.Invoke();
        ASSERT_EQ(p.Played().size(), 1u);
        EXPECT_EQ(p.Played()[0].rfind(human ? "womanDead" : "trexDead", 0), 0u);
        EXPECT_FALSE(ctrl.Enabled());
        // Every event is raised again, death included, and none may add a sound.
        ch.onAttack.Invoke();
        ch.onTakeDamage.Invoke();
        ch.onDeath.Invoke();
        ch.onActiveSkill.Invoke(ItemType::TrexSkill, CharType::T_Rex);
        EXPECT_TRUE(p.Run(2.0).empty()) << (human ? "human" : "T-Rex") << " still moving in water";
        // Run counts only what is played during its own frames. This total also catches a sound
        // made by the Invoke calls before it.
        EXPECT_EQ(p.Played().size(), 1u);
    }
}

} // namespace
} // namespace moorwake::game
