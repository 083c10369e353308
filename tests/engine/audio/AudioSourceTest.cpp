// Mixing of 2-D and 3-D sources for the listener, and what the silent backend keeps of it.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace moorwake::engine {
namespace {

// One source position and the level expected there; pan runs from -1 (left) to 1 (right).
struct MixCase {
    const char* what;
    Vec3 source;
    float gain;
    float pan;
};

TEST(SpatialMix, FallsOffWithDistanceAndPansByDirection) {
    // The second vector is the listener's right-hand direction, so a source further along +x pans
    // to 1.
    const ListenerPose listener{{10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // Gain is 1 up to 2 m and falls linearly to 0 at 22 m: at 12 m it is 1 - (12 - 2) / 20 = 0.5.
    const SpatialRange range{2.0f, 22.0f};
    const MixCase cases[] = {
        {"on the listener", {10.0f, 0.0f, 0.0f}, 1.0f, 0.0f},
        {"inside the full-volume radius", {10.0f, 0.0f, 1.5f}, 1.0f, 0.0f},
        {"halfway out, straight ahead", {10.0f, 0.0f, 12.0f}, 0.5f, 0.0f},
        {"straight behind", {10.0f, 0.0f, -12.0f}, 0.5f, 0.0f},
        {"to the right", {22.0f, 0.0f, 0.0f}, 0.5f, 1.0f},
        {"to the left", {-2.0f, 0.0f, 0.0f}, 0.5f, -1.0f},
        {"diagonal front right",
         {13.0f, 0.0f, 3.0f},
         1.0f - (std::sqrt(18.0f) - 2.0f) / 20.0f,
         std::sqrt(0.5f)},
        {"at the edge of hearing", {10.0f, 22.0f, 0.0f}, 0.0f, 0.0f},
        {"beyond it", {10.0f, 0.0f, 500.0f}, 0.0f, 0.0f},
    };
    // Pan is the sideways share of the offset: for the diagonal, 3 / sqrt(18) = 0.707. A source
    // exactly on the listener has no direction and must give pan 0, not NaN.
    for (const auto& c : cases) {
        const MixLevels m = SpatialMix(listener, c.source, range);
        EXPECT_NEAR(m.gain, c.gain, 1e-4f) << c.what;
        EXPECT_NEAR(m.pan, c.pan, 1e-4f) << c.what;
    }
}

// A silent world on a manual clock, with a handle on the backend that records what was played.
struct AudioWorld {
    AudioWorld() {
        WorldOptions o;
        o.clock = std::make_unique<ManualClock>();
        world = std::make_unique<World>(std::move(o));
        // The pointer does not own the backend. The cast yields null if the world has some other
        // backend, so a test should check it before use.
        backend = dynamic_cast<NullAudioBackend*>(&Audio(*world).Backend());
    }
    // The world owns the object and its component, so the returned reference must not outlive this
    // fixture.
    AudioSource& Source(const char* name, Vec3 at, bool spatial) {
        auto& obj = world->CreateObject(name);
        obj.transform().SetPosition(at);
        auto& s = obj.AddComponent<AudioSource>();
        s.spatial = spatial;
        return s;
    }
    std::unique_ptr<World> world;
    NullAudioBackend* backend = nullptr;
    AudioClip clip{"beep", 22050, 1, std::vector<int16_t>(100, 1000)};
};

TEST(AudioSource, InterfaceSoundsIgnoreDistanceWorldSoundsFollowTheListener) {
    AudioWorld a;
    ASSERT_NE(a.backend, nullptr) << "a World is silent until a device backend is installed";
    auto& ui = a.Source("Ui", {300.0f, 0.0f, 0.0f}, false);
    auto& step = a.Source("Step", {5.0f, 0.0f, 0.0f}, true);
    // At 5 m this range gives 1 - (5 - 1) / 10 = 0.6, the gain expected below.
    step.range = {1.0f, 11.0f};
    ui.volume = 0.5f;

    ui.PlayOneShot(a.clip);
    step.PlayOneShot(a.clip); // no listener yet: heard from the origin, 5 m off to the right
    // ASSERT, not EXPECT: the lines below index both entries.
    ASSERT_EQ(a.backend->History().size(), 2u);
    EXPECT_FLOAT_EQ(a.backend->History()[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(a.backend->History()[0].pan, 0.0f);
    EXPECT_EQ(a.backend->History()[0].sourceId, ui.Id());
    EXPECT_NEAR(a.backend->History()[1].gain, 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(a.backend->History()[1].pan, 1.0f);
    EXPECT_NE(ui.Id(), step.Id());

    // A listener at x=10 turned half round: the step is now 5 m away on its right-hand side again.
    auto& ears = a.world->CreateObject("Camera");
    ears.transform().SetPosition({10.0f, 0.0f, 0.0f});
    // Half a turn about y swings the right-hand side from +x to -x, where the step now lies.
    // Without the turn the pan would be -1.
    ears.transform().SetRotation(glm::angleAxis(glm::pi<float>(), Vec3(0.0f, 1.0f, 0.0f)));
    auto& listener = ears.AddComponent<AudioListener>();
    step.PlayOneShot(a.clip);
    EXPECT_NEAR(a.backend->History().back().pan, 1.0f, 1e-5f);

    // Walked out of hearing: nothing reaches the backend at all.
    ears.transform().SetPosition({100.0f, 0.0f, 0.0f});
    // The distance is 95 m against a range of 11 m, so the gain is 0 and the history stays at
    // three entries.
    step.PlayOneShot(a.clip);
    EXPECT_EQ(a.backend->History().size(), 3u);

    // The listener switched off: back to the origin.
    listener.SetEnabled(false);
    // A fourth entry proves the switched-off listener is ignored: measured from x=100 the step
    // would still be out of range.
    step.PlayOneShot(a.clip);
    EXPECT_EQ(a.backend->History().size(), 4u);
}

// Each cause of silence is tried alone, with the previous one undone first. The source is not
// spatial, so distance cannot be what silences it.
TEST(AudioSource, SilentWhenInactiveMutedOrGivenNoClip) {
    AudioWorld a;
    auto& s = a.Source("S", {0.0f, 0.0f, 0.0f}, false);
    s.PlayOneShot(AudioClip{});
    s.volume = 0.0f;
    s.PlayOneShot(a.clip);
    s.volume = 1.0f;
    s.SetEnabled(false);
    s.PlayOneShot(a.clip);
    s.SetEnabled(true);
    s.gameObject().SetActive(false);
    s.PlayOneShot(a.clip);
    EXPECT_EQ(a.backend->PlayCount(), 0u);
}

TEST(NullAudioBackend, KeepsOnlyTheLatestPlays) {
    NullAudioBackend b;
    const AudioClip clip{"tick", 22050, 1, {1, 2}};
    // The loop index serves as source id, which shows which plays survive: ids 0 to 9 are dropped
    // and 10 becomes the oldest. PlayCount still counts the dropped ones.
    for (size_t i = 0; i < NullAudioBackend::HISTORY_LIMIT + 10; ++i)
        b.Play({&clip, 1.0f, 0.0f, i});
    EXPECT_EQ(b.PlayCount(), NullAudioBackend::HISTORY_LIMIT + 10);
    ASSERT_EQ(b.History().size(), NullAudioBackend::HISTORY_LIMIT);
    EXPECT_EQ(b.History().front().sourceId, 10u);
}

} // namespace
} // namespace moorwake::engine
