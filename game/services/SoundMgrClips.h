// The sound manager as the game builds it: its clips read from the assets' "sounds" folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace moorwake::engine {
class World;
}

namespace moorwake::game {

class SoundMgr;

// Reads every clip of the manager from dir. A clip that cannot be read stays silent; the returned
// messages name its file and the reason (empty when all were read).
std::vector<std::string> LoadSoundMgrClips(SoundMgr& mgr, const std::filesystem::path& dir);

// Makes the World's sound manager with the clips of the asset folder, unless it has one already.
SoundMgr& AddSoundMgr(engine::World& world);

} // namespace moorwake::game
