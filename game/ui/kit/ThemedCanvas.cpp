// Theme set-up per screen.
#include "game/ui/kit/ThemedCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTween.h"
#include "game/boot/GameManager.h"
#include "game/ui/kit/Theme.h"

namespace moorwake::game {

// Applies the theme and the current language's text shapes, repeats the second step on each
// language change until OnDestroy resets the subscription, and adds a tweener only if the object
// has none.
void ThemedCanvas::Awake() {
    theme::Apply(world());
    auto& statics = GameManager::Statics(world());
    theme::FollowLanguage(world(), statics.LanguageHeader());
    languageSub = statics.OnChangeLanguageCode.Subscribe(
        [this](LanguageCode code) { theme::FollowLanguage(world(), code); });
    if (gameObject().GetComponent<engine::UiTweener>() == nullptr)
        gameObject().AddComponent<engine::UiTweener>();
}

} // namespace moorwake::game
