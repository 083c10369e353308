// Describes the preview characters, one per cell of the shared picture, each seen by its own camera.
#include "game/view/SkinPreviewView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/UiTree.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/lobby/SkinPreviewCard.h"
#include "game/ui/lobby/SkinPreviewMotion.h"
#include "game/ui/lobby/SkinSetter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace moorwake::game {

using namespace engine::render;

namespace {
constexpr float SPACING = 40.0f;                  // scene units between characters, so no camera sees two
constexpr float CAMERA_DISTANCE = 4.2f;           // in front: head to feet fill the picture
constexpr float CAMERA_HEIGHT = 1.0f;             // about the middle of the body
constexpr int MIN_CELL = 32, MAX_CELL = 512;      // pixels
const glm::vec3 BACKDROP{0.231f, 0.310f, 0.369f}; // a little lighter than the cards
} // namespace

SkinPreviewView::SkinPreviewView(const engine::World& w, const engine::UiTree& t, std::string directory)
    : world(w), tree(t), artDirectory(std::move(directory)) {}

SkinPreviewView::~SkinPreviewView() = default;

bool SkinPreviewView::ShopShown() const {
    const auto* popups = world.FindComponent<game::PopupMgr>();
    const game::Popup* skin = popups != nullptr ? popups->GetPopup(game::PopupType::Skin) : nullptr;
    return skin != nullptr && skin->IsShown();
}

void SkinPreviewView::CellSize(int screenWidth, int screenHeight, int& width, int& height) const {
    width = height = 256;
    const engine::GameObject* object = world.Find("SkinSlot0PreviewPicture");
    const engine::UiElement* e = object != nullptr ? tree.Find(*object) : nullptr;
    if (e == nullptr) return;
    const float scale = engine::CanvasSpace::ForScreen(screenWidth, screenHeight).scale;
    width = std::clamp(static_cast<int>(e->area.width * scale), MIN_CELL, MAX_CELL);
    height = std::clamp(static_cast<int>(e->area.height * scale), MIN_CELL, MAX_CELL);
}

void SkinPreviewView::LoadArt(MeshStore& meshes) {
    if (!art) art = std::make_unique<ArtLibrary>(meshes, artDirectory);
}

void SkinPreviewView::Build(MeshStore& meshes, float dt, DrawList& list) {
    LoadArt(meshes);
    list.Clear();
    for (int i = 0; i < CHARACTERS; ++i) {
        const engine::GameObject* object = world.Find("SampleSkinChar" + std::to_string(i));
        const auto* setter = object != nullptr ? object->GetComponent<game::SampleSkinChar>() : nullptr;
        if (setter == nullptr) continue;
        const auto* motion = object->GetComponent<game::SkinPreviewMotion>();
        const auto k = static_cast<size_t>(i);
        if (!animators[k]) animators[k] = std::make_unique<engine::anim::CharacterAnimator>(art->HumanRig());
        if (motion != nullptr && motion->emotesBegun != emotesSeen[k]) {
            emotesSeen[k] = motion->emotesBegun;
            animators[k]->SetTrigger(game::SkinPreviewMotion::EmoteClipTrigger(motion->randIdx));
        }
        animators[k]->Update(dt);

        const glm::vec3 at(SPACING * static_cast<float>(i), 0.0f, 0.0f);
        const float yaw = motion != nullptr ? motion->yaw : 0.0f;
        DrawItem body;
        body.mesh = art->Skin(std::clamp(setter->beforeSkinIdx, 0, ArtLibrary::SKIN_COUNT - 1));
        // Facing the camera (the model looks along +z, the camera along -z) before the player's turn.
        body.model = glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0, 1, 0));
        body.castsShadow = false;
        const auto palette = animators[k]->Player().Palette();
        body.paletteOffset = static_cast<uint32_t>(list.palettes.size());
        body.paletteCount = static_cast<uint32_t>(palette.size());
        list.palettes.insert(list.palettes.end(), palette.begin(), palette.end());
        list.items.push_back(body);

        // Cell of character i: column i mod 3, row i / 3 from the top, as the rows' bands count.
        CameraView cam;
        cam.target = CameraTarget::Preview;
        cam.position = at + glm::vec3(0.0f, CAMERA_HEIGHT, CAMERA_DISTANCE);
        cam.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
        cam.fovY = 30.0f;
        cam.nearPlane = 0.5f;
        cam.farPlane = 20.0f;
        cam.drawSky = false;
        cam.clearColour = BACKDROP;
        cam.viewport =
            ViewportRect{static_cast<float>(i % COLUMNS) / COLUMNS,
                         1.0f - static_cast<float>(i / COLUMNS + 1) / ROWS, 1.0f / COLUMNS, 1.0f / ROWS};
        list.cameras.push_back(cam);
    }
    list.light.direction = glm::normalize(glm::vec3(-0.3f, -0.8f, -0.6f));
    list.light.ambientStrength = 0.6f;
}

} // namespace moorwake::game
