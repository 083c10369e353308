// The click sound of a button.
#include "game/services/PlaySFX_OnClickBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/services/SoundMgr.h"

namespace moorwake::game {

void PlaySFX_OnClickBtn::Awake() {
    Attach();
}

void PlaySFX_OnClickBtn::Start() {
    Attach();
}

void PlaySFX_OnClickBtn::Attach() {
    if (click.Active()) return;
    auto* button = gameObject().GetComponent<engine::Button>();
    if (button == nullptr) return;
    engine::World* w = &world();
    // The manager is looked up at each press: the button may outlive one scene's manager look-up.
    click = button->onClick.Subscribe([w] {
        if (SoundMgr* mgr = SoundMgr::GetInstance(*w)) mgr->PlaySFX(SFXType::onClickBtn);
    });
}

} // namespace moorwake::game
