// The minimap camera following the local character, the large map's buttons, and the layers it draws.
#include "game/ui/match/MinimapCam.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/character/CameraRig.h"
#include "game/character/CharHandler.h"
#include "game/match/GameHandler.h"

#include <algorithm>

namespace moorwake::game {

engine::Vec2 MinimapFocus(const MinimapBounds& b, engine::Vec2 firstPos, engine::Vec2 character,
                          bool isWideView) {
    if (isWideView) return firstPos;
    return {std::clamp(character.x, b.minX, b.maxX), std::clamp(character.y, b.minZ, b.maxZ)};
}

void MinimapCam::Awake() {
    x = firstPos.x;
    z = firstPos.z;
    cullingMask = culling::MaskOf(culling::MINIMAP_HUMAN);
}

void MinimapCam::Start() {
    if (GameHandler* gh = gameHandler.Get()) {
        subs.push_back(gh->OnCreateMyChar.Subscribe([this](CharHandler& c) { SetMyChar(&c); }));
        // In the last minute the T-Rex sees the humans.
        subs.push_back(gh->OnTimeEvent_60.Subscribe([this] {
            const CharHandler* me = myCharTr.Get();
            if (me != nullptr && !me->IsHuman() && !me->IsDeath())
                cullingMask = culling::MaskOf(culling::MINIMAP_FEVER);
        }));
        if (CharHandler* mine = gh->MyChar()) SetMyChar(mine);
    }
    if (engine::Button* open = minimapBtn.Get())
        subs.push_back(open->onClick.Subscribe([this] { SetWideView(true); }));
    if (engine::Button* close = minimapCloseBtn.Get())
        subs.push_back(close->onClick.Subscribe([this] { SetWideView(false); }));
    ShowPanels();
    Follow();
}

void MinimapCam::OnDestroy() {
    subs.clear();
    charSub.Reset();
}

void MinimapCam::SetWideView(bool open) {
    isWideView = open;
    ShowPanels();
    Follow();
}

void MinimapCam::SetMyChar(CharHandler* character) {
    charSub.Reset();
    myCharTr = character != nullptr ? character->SelfRef<CharHandler>() : engine::Ref<CharHandler>{};
    if (character == nullptr) return;
    cullingMask = character->IsDeath()   ? culling::MaskOf(culling::MINIMAP_REBIRTH)
                  : character->IsHuman() ? culling::MaskOf(culling::MINIMAP_HUMAN)
                                         : culling::MaskOf(culling::MINIMAP_DINO);
    // A ghost sees every icon, ghosts included.
    charSub = character->OnRebirth.Subscribe(
        [this](bool) { cullingMask = culling::MaskOf(culling::MINIMAP_REBIRTH); });
    Follow();
}

void MinimapCam::LateUpdate() {
    Follow();
}

void MinimapCam::Follow() {
    engine::Vec2 character{x, z};
    if (const CharHandler* me = myCharTr.Get()) {
        const engine::Vec3 at = me->gameObject().transform().Position();
        character = {at.x, at.z};
    } else if (!isWideView) {
        return;
    }
    const engine::Vec2 focus = MinimapFocus(bounds, {firstPos.x, firstPos.z}, character, isWideView);
    x = focus.x;
    z = focus.y;
}

void MinimapCam::ShowPanels() {
    if (minimapImg) minimapImg->SetActive(!isWideView);
    if (wideMapImg) wideMapImg->SetActive(isWideView);
}

const engine::RectTransform* MinimapCam::Panel() const {
    const engine::GameObject* panel = isWideView ? wideMapImg.Get() : minimapImg.Get();
    if (panel == nullptr || !panel->ActiveInHierarchy()) return nullptr;
    return panel->GetComponent<engine::RectTransform>();
}

} // namespace moorwake::game
