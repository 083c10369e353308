// The player list of the match screen: one card per player in the room with the nickname and a state icon
// (spectator, human, T-Rex, dead), following the room's arrivals and departures, the characters this peer
// sees appear, the T-Rex's choice, deaths and the match's start-over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/match/PlayerListCards.h"

#include <array>
#include <vector>

namespace moorwake::engine {
class GameObject;
class Text;
} // namespace moorwake::engine

namespace moorwake::game {

class GameHandler;
class GameNetworkMgr;
class NetworkService;

// The drawn face of one pooled card, set by the scene.
struct PlayerProfileView {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> nicknameTxt;
    engine::Ref<engine::Text> iconImg; // the state icon's glyph
    engine::Ref<engine::GameObject> botMark;
};

class PlayerProfileManager : public engine::Component {
  public:
    // Set by the scene.
    engine::Ref<GameHandler> gameHandler;
    engine::Ref<GameNetworkMgr> networkMgr;
    std::array<PlayerProfileView, PlayerListCards::CARD_COUNT> profileViews;
    float cardPitch = 100.0f; // canvas units from one card's top to the next

    const PlayerListCards& Cards() const { return cards; }
    void UpdateProfileIcon(int32_t actor, SpriteType spriteType);
    // Cards in the room's player order.
    void Sort();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    NetworkService* Net() const;
    void FollowRoom();
    void FollowCharacters();
    void Draw();

    PlayerListCards cards;
    // The character each player's card last took its icon from (view ids, by card).
    std::array<int32_t, PlayerListCards::CARD_COUNT> seenCharacter{};
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
