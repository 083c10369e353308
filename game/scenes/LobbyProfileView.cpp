// Lobby profile labels.
#include "game/scenes/LobbyProfileView.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"

#include <spdlog/logger.h>

#include <charconv>

namespace moorwake::game {

int32_t LobbyProfileView::LevelFor(DataPool& data, int32_t exp) {
    int32_t level = 1;
    for (const auto& row : data.GetLevelData()) {
        int32_t lv = 0, required = 0;
        const auto& l = row.at("level");
        const auto& r = row.at("required_exp");
        std::from_chars(l.data(), l.data() + l.size(), lv);
        std::from_chars(r.data(), r.data() + r.size(), required);
        if (exp >= required) level = lv;
    }
    return level;
}

void LobbyProfileView::Awake() {
    auto& s = GameManager::Statics(world());
    nickSub = s.OnChangeNickname.Subscribe([this](const std::string& v) {
        if (nicknameText) nicknameText->text = v;
    });
    expSub = s.OnChangeEXP.Subscribe([this](int32_t v) {
        if (levelText) levelText->text = "Lv." + std::to_string(LevelFor(Services(world()).Data(), v));
    });
    cornSub = s.OnChangeCorn.Subscribe([this](int32_t v) {
        if (cornText) cornText->text = std::to_string(v);
    });
}

void LobbyProfileView::Start() {
    auto& s = GameManager::Statics(world());
    world().Log().info("lobby: ready, {} level {} corn {} skin {}", s.Nickname(),
                       LevelFor(Services(world()).Data(), s.EXP()), s.Corn(), s.SkinIdx());
}

void LobbyProfileView::OnDestroy() {
    nickSub.Reset();
    expSub.Reset();
    cornSub.Reset();
}

} // namespace moorwake::game
