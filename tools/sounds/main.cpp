// moorwake-sounds DIR: writes every clip of the game as a WAV file into DIR.
#include "SoundRecipes.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        moorwake::tools::WriteAllSounds(argv[1]);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "moorwake-sounds: %s\n", ex.what());
        return 1;
    }
    return 0;
}
