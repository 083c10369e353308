// The player list's cards: a state icon at the left, the nickname, and a bot mark at the right.
#include "game/ui/match/PlayerListScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/match/PlayerProfileManager.h"

#include <string>

namespace moorwake::game {

namespace {
using kit::At;
using kit::Layout;

constexpr float CARD_W = 330.0f, CARD_H = 58.0f, PITCH = 64.0f;
constexpr const char* ICON_BOT = "\xEF\x8B\x9B"; // a chip
} // namespace

PlayerProfileManager& BuildPlayerList(kit::Kit& ui, engine::Transform& canvas, GameHandler& gameHandler,
                                      engine::Ref<GameNetworkMgr> mgr) {
    // Under the minimap at the right; upright, under the minimap too, narrower cards would cut names.
    auto& grid = ui.Node("GridLayout", &canvas,
                         Layout(At({1.0f, 1.0f}, {-30.0f, -400.0f}, {CARD_W, PITCH * 8.0f}),
                                At({1.0f, 1.0f}, {-24.0f, -460.0f}, {CARD_W, PITCH * 8.0f})));
    auto& list = grid.AddComponentWith<PlayerProfileManager>([&](PlayerProfileManager& m) {
        m.gameHandler = gameHandler.SelfRef<GameHandler>();
        m.networkMgr = std::move(mgr);
        m.cardPitch = PITCH;
    });
    for (size_t i = 0; i < PlayerListCards::CARD_COUNT; ++i) {
        auto& card = ui.Card("PlayerProfile" + std::to_string(i), &grid.transform(),
                             kit::TopLeft(0.0f, 0.0f, CARD_W, CARD_H));
        card.cornerRadius = CARD_H * 0.5f;
        card.shadow = 0.0f;
        auto& c = card.transform();
        PlayerProfileView view;
        view.root = card.gameObject().SelfRef();
        view.iconImg =
            ui.Icon("IconImg", &c, At({0.0f, 0.5f}, {12.0f, 0.0f}, {46.0f, 52.0f}), "", 40.0f, theme::INK)
                .SelfRef<engine::Text>();
        view.nicknameTxt = ui.Label("NicknameTxt", &c, At({0.0f, 0.5f}, {104.0f, 0.0f}, {180.0f, 48.0f}), "",
                                    theme::CAPTION, theme::INK, engine::TextAlignment::Left)
                               .SelfRef<engine::Text>();
        auto& bot = ui.Icon("BotMark", &c, At({1.0f, 0.5f}, {-14.0f, 0.0f}, {36.0f, 36.0f}), ICON_BOT, 28.0f,
                            theme::CORN);
        bot.gameObject().SetActive(false);
        view.botMark = bot.gameObject().SelfRef();
        card.gameObject().SetActive(false);
        list.profileViews[i] = view;
    }
    return list;
}

} // namespace moorwake::game
