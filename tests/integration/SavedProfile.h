// What a real client saved in its data directory: its experience and corn, read by the game's own loader.
#pragma once

#include "../game/boot/BootFixture.h"

#include "game/boot/GameManagerStatics.h"

#include <cstdint>
#include <filesystem>

namespace moorwake::integration {

struct SavedProfile {
    int32_t exp = 0;
    int32_t corn = 0;
};

inline SavedProfile ReadSavedProfile(const std::filesystem::path& dataDir) {
    testkit::GameWorld g(dataDir);
    g.Statics().LoadOrCreateRecords();
    return {g.Statics().EXP(), g.Statics().Corn()};
}

} // namespace moorwake::integration
