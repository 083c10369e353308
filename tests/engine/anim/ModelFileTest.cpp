// Reading the generated models back, and the errors a broken model file gives.
#include "engine/anim/ModelFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace moorwake::engine::anim;

namespace {
// The temporary stream closes at the end of its statement, so the bytes are on disk before the
// path is returned. Binary mode keeps them unaltered, and a file left by an earlier run is
// overwritten.
std::string Temp(const char* name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Returns the error text, or an empty string if the file was read without error, which then fails
// the caller's search for the path. Any other exception type escapes and fails the test.
std::string Message(const std::string& path) {
    try {
        ReadModelFile(path);
    } catch (const ModelFileError& ex) {
        return ex.what();
    }
    return "";
}
} // namespace

#ifdef MOORWAKE_ART_DIR
TEST(ModelFileTest, TheHumanHas32SkinsOneSkeletonAndEveryClip) {
    const ModelData human = ReadModelFile(std::string(MOORWAKE_ART_DIR) + "/human.glb");
    ASSERT_EQ(human.meshes.size(), 32U);
    for (const MeshData& skin : human.meshes) {
        EXPECT_TRUE(skin.Skinned()) << skin.name;
        // Indices come in threes, one triangle each.
        EXPECT_EQ(skin.indices.size() % 3, 0U) << skin.name;
    }
    for (const char* clip :
         {"idle", "walk", "run", "attack", "stun", "standup", "emote_hi", "emote_dance", "throw", "death"})
        EXPECT_GE(human.rig.FindClip(clip), 0) << clip;
    // The rest pose puts the right hand at the end of the arm: shoulder height minus the two arm segments.
    AnimPlayer player(std::make_shared<Rig>(human.rig));
    // No Update follows, so the hand is measured at the very start of idle.
    player.Play("idle", 0.0f);
    const glm::vec3 hand = player.BonePosition("hand_r");
    // The shoulder is at 0.85 + 0.12 + 0.25 + 0.15 = 1.37; taking off the arm segments 0.27 and
    // 0.25 leaves 0.85.
    EXPECT_NEAR(hand.y, 0.85f + 0.12f + 0.25f + 0.15f - 0.27f - 0.25f, 0.05f);
    EXPECT_LT(hand.x, 0.0f);
}

TEST(ModelFileTest, SkinsDifferInColour) {
    const ModelData human = ReadModelFile(std::string(MOORWAKE_ART_DIR) + "/human.glb");
    // The mesh must have colours: with none, 0 / 0 gives NaN, the gap comparison below is then
    // false, and a pair of equal size fails.
    auto average = [](const MeshData& m) {
        glm::vec4 sum(0.0f);
        for (const auto& c : m.colours)
            sum += c;
        return sum / static_cast<float>(m.colours.size());
    };
    for (size_t i = 0; i < human.meshes.size(); ++i) {
        // Starting at i + 1 compares each pair once and no skin with itself.
        for (size_t j = i + 1; j < human.meshes.size(); ++j) {
            const bool sameSize = human.meshes[i].positions.size() == human.meshes[j].positions.size();
            const float colourGap = glm::length(average(human.meshes[i]) - average(human.meshes[j]));
            // A different vertex count is enough to tell two skins apart; only pairs with equal
            // counts must also differ in average colour.
            EXPECT_TRUE(!sameSize || colourGap > 0.01f)
                << human.meshes[i].name << " looks like " << human.meshes[j].name;
        }
    }
}
#endif

TEST(ModelFileTest, BrokenFilesNameTheFileAndTheReason) {
    const std::string missing =
        (std::filesystem::temp_directory_path() / "moorwake-no-such-model.glb").string();
    const std::string garbage = Temp("moorwake-garbage.glb", "this is not a model");
    // The length 12 is passed explicitly because the literal contains zero bytes, at the first of
    // which the string would otherwise end. The header declares 0xffff = 65535 bytes in total, far
    // more than the 12 present.
    const std::string truncated =
        Temp("moorwake-truncated.glb", std::string("glTF\x02\x00\x00\x00\xff\xff\x00\x00", 12));
    for (const std::string& path : {missing, garbage, truncated}) {
        const std::string message = Message(path);
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_GT(message.size(), path.size() + 4) << "a reason follows the file: " << message;
    }
}

#ifdef MOORWAKE_ART_DIR
TEST(ModelFileTest, LoopingClipsEndWhereTheyBegin) {
    for (const char* file : {"/human.glb", "/trex.glb"}) {
        const ModelData model = ReadModelFile(std::string(MOORWAKE_ART_DIR) + file);
        int loops = 0;
        for (const AnimClip& clip : model.rig.clips) {
            // One-shots may end in another pose. The loops are counted so that a file without any
            // cannot pass unchecked.
            if (!clip.loop) continue;
            ++loops;
            Pose start = RestPose(model.rig.skeleton), end = RestPose(model.rig.skeleton);
            SampleClip(clip, 0.0f, start);
            // Just before the end, because sampling a loop at its full duration wraps to 0 and
            // would compare the start with itself.
            SampleClip(clip, clip.duration - 1e-4f, end);
            for (size_t b = 0; b < start.size(); ++b) {
                // q and -q are the same rotation, hence the absolute value. A dot product of 0.999
                // allows a difference of about 5 degrees.
                EXPECT_GT(std::abs(glm::dot(start[b].rotation, end[b].rotation)), 0.999f)
                    << file << " " << clip.name << " bone " << b;
                EXPECT_LT(glm::length(start[b].translation - end[b].translation), 0.01f)
                    << file << " " << clip.name;
            }
        }
        EXPECT_EQ(loops, 3) << file << ": idle, walk and run loop";
    }
}
#endif
