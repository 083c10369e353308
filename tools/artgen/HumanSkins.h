// The 32 human skins: colours, a pattern on the shirt and a hat, in the order of the skin table.
#pragma once

#include "MeshBuilder.h"

#include <vector>

namespace moorwake::tools {

enum class Pattern { Plain, Stripes, Vest, Spots, Belt, Badge, Trim, Bare };
enum class Hat {
    None,
    Bald,
    Cap,
    HardHat,
    Helmet,
    WideBrim,
    Toque,
    Santa,
    Tricorn,
    Wizard,
    Hood,
    Headband,
    Bun,
    Wig,
    Knight,
    Space,
    Mohawk,
    Ponytail
};

struct HumanSkin {
    const char* name;
    bool female;
    glm::vec3 skin, hair, shirt, accent, pants, shoes;
    Pattern pattern;
    Hat hat;
    glm::vec3 hatColour;
    bool armsBare = false, shortSleeves = false, legsBare = false, shinsBare = false, longHair = false;
    bool beard = false, gloves = false, eyePatch = false, cape = false;
    glm::vec3 eyes{0.08f, 0.08f, 0.1f};
};

const std::vector<HumanSkin>& HumanSkins();
// Puts the skin's hat on the head bone of `m`.
void AddHat(MeshBuilder& m, const HumanSkin& s);

} // namespace moorwake::tools
