// The label state above a character, following its player, its death and the scene's night.
#include "game/character/CharSetting.h"

#include "engine/core/GameObject.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMovement.h"
#include "game/services/EnviromentSetting.h"

namespace moorwake::game {

engine::Color NicknameColorFor(bool isNight) {
    return isNight ? NICKNAME_NIGHT_COLOR : NICKNAME_DAY_COLOR;
}

std::string NameTagText(const std::string& nickname, bool isFiller, const std::string& botMark) {
    if (!isFiller || botMark.empty()) return nickname;
    return nickname + " [" + botMark + "]";
}

// Runs after the character's own start, which takes the owner's nickname.
void CharSetting::Start() {
    auto* c = gameObject().GetComponent<CharHandler>();
    if (c == nullptr) return;
    SetNickname(c->nickname);
    isFiller = c->isFiller;
    nicknameShown = !c->IsDeath();
    labelHeight = BodyShapeFor(c->GetCharType()).height + 0.4f;
    const bool human = c->IsHuman();
    subs.push_back(c->OnDeath.Subscribe([this, human] {
        if (human) nicknameShown = false;
    }));
    if (EnviromentSetting* env = EnviromentSetting::GetInstance(world())) {
        SetNicknameColor(NicknameColorFor(env->IsNight()));
        subs.push_back(
            env->OnSetNight.Subscribe([this](bool night) { SetNicknameColor(NicknameColorFor(night)); }));
    }
}

void CharSetting::OnDestroy() {
    subs.clear();
}

} // namespace moorwake::game
