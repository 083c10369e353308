// Writes the game's art into a folder: human.glb, trex.glb and props.glb.
#include "Rigs.h"

#include <cstdio>
#include <exception>
#include <filesystem>

// Builds the human, T-Rex and prop models in turn and writes each as one .glb into the folder
// given as argument, returning 2 for a wrong argument count and 1, with a message on stderr, for
// an exception.
int main(int argc, char** argv) {
    using namespace moorwake::tools;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        WriteGlb(HumanModel(), (dir / "human.glb").string());
        WriteGlb(TrexModel(), (dir / "trex.glb").string());
        WriteGlb(PropModels(), (dir / "props.glb").string());
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "artgen: %s\n", ex.what());
        return 1;
    }
    return 0;
}
