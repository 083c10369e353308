// Skin data and hat shapes; each skin reads as its name at a glance from the match camera.
#include "HumanSkins.h"

namespace moorwake::tools {

namespace {
// Has to equal HEAD in HumanModel.cpp, whose enum is private to that file: HIPS, SPINE, CHEST and
// NECK take 0 to 3. Adding a bone before the head means changing both, or hats would follow the
// wrong joint.
constexpr uint8_t HEAD_BONE = 4;
// Skin tones double as garment colours where a part should look uncovered, such as the TAN shoes
// on the swimsuit skins.
const glm::vec3 LIGHT{0.96f, 0.80f, 0.66f}, TAN{0.85f, 0.64f, 0.46f}, DARK{0.55f, 0.37f, 0.24f};
const glm::vec3 WHITE{0.95f, 0.95f, 0.93f}, BLACK{0.10f, 0.10f, 0.12f}, GREY{0.55f, 0.57f, 0.60f};
const glm::vec3 RED{0.85f, 0.15f, 0.12f}, BLUE{0.18f, 0.36f, 0.80f}, NAVY{0.12f, 0.16f, 0.38f};
const glm::vec3 YELLOW{0.98f, 0.82f, 0.12f}, ORANGE{0.98f, 0.50f, 0.10f}, GREEN{0.22f, 0.62f, 0.25f};
const glm::vec3 BROWN{0.42f, 0.26f, 0.14f}, KHAKI{0.74f, 0.66f, 0.44f}, PINK{0.96f, 0.50f, 0.66f};
const glm::vec3 PURPLE{0.45f, 0.22f, 0.65f}, TEAL{0.20f, 0.70f, 0.68f}, DENIM{0.25f, 0.35f, 0.58f};

// Fills the fields that each skin must state; the optional flags are set afterwards by the caller.
// Seven arguments share the type glm::vec3, so a swapped pair compiles without complaint: skin,
// hair, shirt, accent, pants, shoes and, at the end, the hat. The braces fill HumanSkin by
// position, so its members must keep this order too.
HumanSkin S(const char* name, bool female, glm::vec3 skin, glm::vec3 hair, glm::vec3 shirt, glm::vec3 accent,
            glm::vec3 pants, glm::vec3 shoes, Pattern pattern, Hat hat, glm::vec3 hatColour) {
    HumanSkin s{name, female, skin, hair, shirt, accent, pants, shoes, pattern, hat, hatColour};
    // Only a default: skins with a hood or space helmet, among others, switch it off again after
    // the call.
    s.longHair = female;
    return s;
}

// The order is part of the output, since HumanModel numbers the meshes by it: man_prehistoric
// becomes skin_00 and man_chef skin_12. New skins belong at the end if existing numbers are to
// stay. Each v.back() line changes the skin pushed just before it and must stay next to that push.
std::vector<HumanSkin> Build() {
    std::vector<HumanSkin> v;
    v.push_back(S("man_prehistoric", false, TAN, BROWN, ORANGE, BROWN, ORANGE, DARK, Pattern::Spots,
                  Hat::None, BROWN));
    v.back().armsBare = v.back().shinsBare = v.back().beard = true;
    v.push_back(S("woman_prehistoric", true, TAN, {0.25f, 0.15f, 0.08f}, {0.55f, 0.70f, 0.30f}, BROWN,
                  {0.55f, 0.70f, 0.30f}, DARK, Pattern::Spots, Hat::Bun, {0.25f, 0.15f, 0.08f}));
    v.back().armsBare = v.back().shinsBare = true;
    v.push_back(
        S("man_casual", false, LIGHT, BROWN, BLUE, WHITE, DENIM, WHITE, Pattern::Plain, Hat::Cap, RED));
    v.back().shortSleeves = true;
    v.push_back(S("man_construction_worker", false, TAN, BLACK, ORANGE, YELLOW, BROWN, BROWN, Pattern::Vest,
                  Hat::HardHat, YELLOW));
    v.push_back(S("man_cyclist", false, LIGHT, BLACK, YELLOW, BLACK, BLACK, WHITE, Pattern::Stripes,
                  Hat::Helmet, RED));
    v.back().shortSleeves = v.back().shinsBare = true;
    // Pattern::Bare draws the trunk in the skin colour and armsBare does the same for the arms, so
    // the shirt colour given here never shows.
    v.push_back(S("man_swimsuit", false, TAN, YELLOW, TAN, RED, RED, TAN, Pattern::Bare, Hat::None, YELLOW));
    v.back().armsBare = v.back().legsBare = true;
    v.push_back(S("woman_casual", true, LIGHT, {0.75f, 0.55f, 0.25f}, PINK, WHITE, DENIM, WHITE,
                  Pattern::Plain, Hat::Ponytail, {0.75f, 0.55f, 0.25f}));
    v.back().shortSleeves = true;
    v.push_back(S("woman_dentist", true, LIGHT, BLACK, WHITE, TEAL, TEAL, WHITE, Pattern::Badge,
                  Hat::Headband, TEAL));
    v.push_back(S("woman_eskimo", true, TAN, BLACK, {0.62f, 0.42f, 0.26f}, WHITE, BROWN, WHITE, Pattern::Trim,
                  Hat::Hood, {0.62f, 0.42f, 0.26f}));
    v.back().gloves = true;
    // The hair block at the back reaches down to 1.40, below the hood's edge at 1.47, so it would
    // stick out.
    v.back().longHair = false;
    v.push_back(
        S("woman_mechanic", true, DARK, BLACK, BLUE, BLACK, BLUE, BLACK, Pattern::Belt, Hat::Headband, RED));
    v.push_back(
        S("woman_post", true, LIGHT, BROWN, NAVY, YELLOW, NAVY, BLACK, Pattern::Badge, Hat::Cap, NAVY));
    v.push_back(
        S("woman_swimsuit", true, TAN, YELLOW, TEAL, WHITE, TEAL, TAN, Pattern::Stripes, Hat::None, YELLOW));
    v.back().armsBare = v.back().legsBare = true;
    v.push_back(S("man_chef", false, LIGHT, BLACK, WHITE, BLACK, {0.30f, 0.30f, 0.32f}, BLACK, Pattern::Badge,
                  Hat::Toque, WHITE));
    v.push_back(S("man_explorer", false, TAN, BROWN, KHAKI, BROWN, KHAKI, BROWN, Pattern::Belt, Hat::WideBrim,
                  {0.60f, 0.48f, 0.30f}));
    v.back().shortSleeves = v.back().shinsBare = true;
    v.push_back(
        S("man_judge", false, LIGHT, WHITE, BLACK, WHITE, BLACK, BLACK, Pattern::Trim, Hat::Wig, WHITE));
    v.push_back(S("man_naval_officer", false, LIGHT, BLACK, WHITE, YELLOW, WHITE, BLACK, Pattern::Badge,
                  Hat::Cap, NAVY));
    v.push_back(S("man_race_driver", false, LIGHT, BLACK, RED, WHITE, RED, BLACK, Pattern::Stripes,
                  Hat::Helmet, WHITE));
    v.back().gloves = true;
    v.push_back(S("man_sumo", false, TAN, BLACK, TAN, WHITE, WHITE, TAN, Pattern::Bare, Hat::Bun, BLACK));
    v.back().armsBare = v.back().legsBare = true;
    v.push_back(S("man_wizard", false, LIGHT, WHITE, PURPLE, YELLOW, PURPLE, BROWN, Pattern::Spots,
                  Hat::Wizard, PURPLE));
    v.back().beard = true;
    v.push_back(S("woman_actionhero", true, TAN, BLACK, BLACK, RED, {0.35f, 0.42f, 0.22f}, BLACK,
                  Pattern::Belt, Hat::Headband, RED));
    v.back().armsBare = true;
    v.back().longHair = false;
    v.push_back(S("woman_fire", true, LIGHT, BROWN, {0.70f, 0.55f, 0.30f}, YELLOW, {0.70f, 0.55f, 0.30f},
                  BLACK, Pattern::Stripes, Hat::Helmet, RED));
    v.push_back(S("woman_metalhead", true, LIGHT, BLACK, BLACK, RED, BLACK, BLACK, Pattern::Badge,
                  Hat::Mohawk, PURPLE));
    v.back().shortSleeves = true;
    v.push_back(S("man_claus", false, LIGHT, WHITE, RED, BLACK, RED, BLACK, Pattern::Belt, Hat::Santa, RED));
    v.back().beard = v.back().gloves = true;
    v.push_back(S("man_hazard", false, LIGHT, BLACK, YELLOW, BLACK, YELLOW, BLACK, Pattern::Belt, Hat::Space,
                  YELLOW));
    v.back().gloves = true;
    v.push_back(S("man_knight", false, LIGHT, BROWN, GREY, RED, GREY, {0.40f, 0.42f, 0.45f}, Pattern::Badge,
                  Hat::Knight, GREY));
    v.back().gloves = true;
    v.push_back(
        S("man_pirate", false, TAN, BLACK, WHITE, RED, BLACK, BLACK, Pattern::Stripes, Hat::Tricorn, BLACK));
    v.back().eyePatch = v.back().beard = true;
    // White stripes over black read as ribs, and with white skin and no hair the head reads as a
    // skull; the eyes are then set to black to stand out.
    v.push_back(S("man_skeleton", false, WHITE, WHITE, BLACK, WHITE, BLACK, BLACK, Pattern::Stripes,
                  Hat::Bald, WHITE));
    v.back().eyes = BLACK;
    v.push_back(
        S("man_superhero", false, LIGHT, BLACK, BLUE, RED, BLUE, RED, Pattern::Badge, Hat::None, BLACK));
    v.back().cape = true;
    // The accent equals the skin colour, so the spots look like holes in the shirt.
    v.push_back(S("man_zombie", false, {0.55f, 0.72f, 0.45f}, {0.2f, 0.25f, 0.15f}, {0.45f, 0.42f, 0.40f},
                  {0.55f, 0.72f, 0.45f}, {0.30f, 0.28f, 0.35f}, BROWN, Pattern::Spots, Hat::None, BLACK));
    v.back().shortSleeves = true;
    v.back().eyes = RED;
    v.push_back(S("woman_astronaut", true, LIGHT, BROWN, WHITE, ORANGE, WHITE, GREY, Pattern::Badge,
                  Hat::Space, WHITE));
    v.back().gloves = true;
    v.back().longHair = false;
    v.push_back(
        S("woman_maid", true, LIGHT, BROWN, BLACK, WHITE, BLACK, BLACK, Pattern::Vest, Hat::Headband, WHITE));
    v.push_back(S("woman_ninja", true, LIGHT, BLACK, {0.14f, 0.14f, 0.2f}, RED, {0.14f, 0.14f, 0.2f}, BLACK,
                  Pattern::Belt, Hat::Hood, {0.14f, 0.14f, 0.2f}));
    v.back().longHair = false;
    return v;
}
} // namespace

// The list is built on the first call, which C++ guarantees happens once even with several
// threads, and lives until the program ends, so callers may keep the reference.
const std::vector<HumanSkin>& HumanSkins() {
    static const std::vector<HumanSkin> skins = Build();
    return skins;
}

// Adds the hat as extra shapes tied to the head bone, in the same model space as SkinMesh, and
// leaves m.bone on the head. A hat without a case would add nothing.
void AddHat(MeshBuilder& m, const HumanSkin& s) {
    m.bone = HEAD_BONE;
    const glm::vec3 c = s.hatColour;
    // The top of the head box: its centre at 1.62 plus half its height of 0.26.
    const float top = 1.75f;
    switch (s.hat) {
    // Both add no shape here; they differ in SkinMesh, where Bald also leaves out the hair slab.
    case Hat::None:
    case Hat::Bald:
        break;
    case Hat::Cap:
        m.Box({0, top + 0.04f, 0}, {0.26f, 0.08f, 0.26f}, c);
        m.Box({0, top + 0.01f, 0.17f}, {0.22f, 0.02f, 0.12f}, c);
        break;
    case Hat::HardHat:
        m.Prism({0, top - 0.02f, 0}, 0.12f, 0.18f, 0.12f, 8, c);
        m.Prism({0, top - 0.03f, 0}, 0.02f, 0.22f, 0.22f, 8, c);
        break;
    case Hat::Helmet:
        m.Ball({0, top, 0}, {0.16f, 0.1f, 0.17f}, 4, 8, c);
        break;
    case Hat::WideBrim:
        m.Prism({0, top - 0.01f, 0}, 0.02f, 0.30f, 0.30f, 10, c);
        m.Prism({0, top, 0}, 0.12f, 0.15f, 0.12f, 8, c);
        break;
    case Hat::Toque:
        m.Prism({0, top, 0}, 0.14f, 0.13f, 0.14f, 8, c);
        m.Ball({0, top + 0.18f, 0}, {0.17f, 0.08f, 0.17f}, 3, 8, c);
        break;
    case Hat::Santa:
        // The trim and bobble stay white whatever the hat colour; only the middle part takes it.
        m.Prism({0, top - 0.01f, 0}, 0.05f, 0.15f, 0.15f, 8, WHITE);
        m.Prism({0, top + 0.04f, 0}, 0.25f, 0.14f, 0.0f, 8, c);
        m.Ball({0, top + 0.3f, 0}, glm::vec3(0.04f), 2, 4, WHITE);
        break;
    case Hat::Tricorn:
        m.Prism({0, top, 0}, 0.1f, 0.24f, 0.12f, 3, c, 3.14159f);
        break;
    case Hat::Wizard:
        m.Prism({0, top - 0.01f, 0}, 0.02f, 0.26f, 0.26f, 8, c);
        m.Prism({0, top, 0}, 0.42f, 0.14f, 0.0f, 8, c);
        m.Box({0.05f, top + 0.15f, 0.1f}, {0.04f, 0.04f, 0.02f}, YELLOW);
        break;
    case Hat::Hood:
        m.Box({0, 1.63f, -0.02f}, {0.28f, 0.32f, 0.26f}, c);
        // This face panel ends at z 0.13, ahead of the eyes SkinMesh drew, which end at 0.126, so
        // the eyes are drawn again further out, ending at 0.136.
        m.Box({0, 1.63f, 0.12f}, {0.2f, 0.18f, 0.02f}, s.skin);
        m.Box({0.055f, 1.64f, 0.131f}, {0.04f, 0.05f, 0.01f}, s.eyes);
        m.Box({-0.055f, 1.64f, 0.131f}, {0.04f, 0.05f, 0.01f}, s.eyes);
        break;
    case Hat::Headband:
        m.Box({0, 1.71f, 0}, {0.255f, 0.05f, 0.255f}, c);
        break;
    case Hat::Bun:
        m.Ball({0, top + 0.07f, -0.03f}, glm::vec3(0.07f), 3, 6, c);
        break;
    case Hat::Ponytail:
        m.Box({0, 1.66f, -0.15f}, {0.08f, 0.08f, 0.08f}, c);
        m.Box({0, 1.52f, -0.17f}, {0.07f, 0.22f, 0.06f}, c);
        break;
    case Hat::Wig:
        m.Box({0, 1.7f, -0.02f}, {0.3f, 0.16f, 0.28f}, c);
        m.Box({0.14f, 1.58f, -0.02f}, {0.06f, 0.16f, 0.2f}, c);
        m.Box({-0.14f, 1.58f, -0.02f}, {0.06f, 0.16f, 0.2f}, c);
        break;
    case Hat::Knight:
        // The helmet's front at 0.14 hides the eyes at 0.126, and a black slit stands in for them.
        // The crest is a fixed red, not the hat colour.
        m.Box({0, 1.64f, 0}, {0.28f, 0.32f, 0.28f}, c);
        m.Box({0, 1.65f, 0.142f}, {0.2f, 0.03f, 0.01f}, BLACK);
        m.Box({0, 1.84f, -0.02f}, {0.04f, 0.08f, 0.2f}, RED);
        break;
    case Hat::Space:
        m.Ball({0, 1.63f, 0}, {0.2f, 0.21f, 0.2f}, 5, 8, c);
        m.Box({0, 1.63f, 0.16f}, {0.22f, 0.14f, 0.06f}, {0.15f, 0.2f, 0.3f});
        break;
    case Hat::Mohawk:
        // The base rests on the head: the centre is 0.07 above it and the height is 0.14.
        m.Box({0, top + 0.07f, -0.02f}, {0.05f, 0.14f, 0.24f}, c);
        break;
    }
}

} // namespace moorwake::tools
