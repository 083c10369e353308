// The windowed client on SDL's offscreen driver, given art or shaders it cannot use: a model that does not
// parse, a model file that is missing, a shader that does not compile. Each stops the client before the
// boot with one line naming the file and the reason, exit code 1, and the saved profile as it was.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace moorwake::integration {
namespace {

namespace fs = std::filesystem;

constexpr int EXIT_FAILED = 1;
constexpr auto BOUND = std::chrono::seconds(90);

struct BadArtCase {
    const char* name;
    void (*spoil)(const fs::path& art, const fs::path& shaders);
    const char* file;   // the line names it
    const char* reason; // and says what is wrong with it
};

void PrintTo(const BadArtCase& c, std::ostream* out) {
    *out << c.name;
}

// Every file of the data directory with its bytes: what "untouched" is checked against.
std::map<std::string, std::string> FilesOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = ReadAll(entry.path());
    return files;
}

class BadArt : public ::testing::TestWithParam<BadArtCase> {};

TEST_P(BadArt, StopsBeforeTheBootWithOneLineAndLeavesTheProfile) {
    const BadArtCase& c = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const ScratchDir scratch(std::string("bad-art-") + c.name);
    const fs::path art = scratch.path / "art", shaders = scratch.path / "shaders",
                   data = scratch.path / "data";
    fs::copy(MOORWAKE_ART_DIR, art);
    fs::copy(MOORWAKE_SHADER_DIR, shaders);
    c.spoil(art, shaders);
    {
        ProgramRun first(
            "moorwake",
            {"--headless", "--confirm-language", "eng", "--data-dir", data.string(), "--exit-in-lobby"},
            scratch.path, "profile");
        ASSERT_EQ(first.Wait(BOUND), 0) << first.outFile;
    }
    const auto before = FilesOf(data);

    ProgramRun run("moorwake",
                   {"--confirm-language", "eng", "--data-dir", data.string(), "--art-dir", art.string(),
                    "--shader-dir", shaders.string(), "--max-seconds", "60"},
                   scratch.path, "window");
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.Wait(BOUND), EXIT_FAILED) << run.outFile;
    const std::string err = run.Err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(err.starts_with("moorwake: cannot start: ")) << err;
    EXPECT_NE(err.find(c.file), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    const std::string log = run.Out();
    EXPECT_NE(log.find("window "), std::string::npos) << "the window opened first:\n" << log;
    EXPECT_NE(log.find("exit: 1"), std::string::npos) << log;
    EXPECT_EQ(log.find("boot:"), std::string::npos) << "the boot never began:\n" << log;
    EXPECT_EQ(FilesOf(data), before) << "the data directory was touched";
}

const BadArtCase CASES[] = {
    {"UnparseableHuman",
     [](const fs::path& art, const fs::path&) { std::ofstream(art / "human.glb") << "not a model"; },
     "human.glb", "glTF"},
    {"MissingProps", [](const fs::path& art, const fs::path&) { fs::remove(art / "props.glb"); }, "props.glb",
     "does not exist"},
    {"ShaderThatDoesNotCompile",
     [](const fs::path&, const fs::path& shaders) {
         std::ofstream(shaders / "water.frag", std::ios::trunc)
             << "#version 300 es\nvoid main() { nonsense; }\n";
     },
     "water.frag", "does not compile"},
};

std::string CaseName(const ::testing::TestParamInfo<BadArtCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Window, BadArt, ::testing::ValuesIn(CASES), CaseName);

} // namespace
} // namespace moorwake::integration
