// The player list as a value: eight pooled cards, which player each shows with which icon, and the order
// the grid shows them in. The T-Rex's card goes first, a spectator's last; humans and the dead keep their
// place until the list is sorted by the room's order. Plain, so a test reads it without a scene.
#pragma once

#include "engine/core/Math.h"
#include "game/boot/Enums.h"
#include "netsvc/client/NetTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace moorwake::game {

// One card. Its icon's size is in canvas units.
struct PlayerProfile {
    static constexpr engine::Vec2 icon_originSize{92.0f, 105.0f};
    static constexpr engine::Vec2 icon_spectatorSize{175.0f, 80.0f};

    int32_t actor = 0; // the player shown; 0 on a free card
    std::string nicknameTxt;
    SpriteType iconImg = SpriteType::Icon_Profile_Spectator;
    engine::Vec2 iconSize = icon_originSize;
    // The player is a filler the game added, not a person: the card carries a bot mark.
    bool isFiller = false;
    bool active = false;
};

class PlayerListCards {
  public:
    static constexpr size_t CARD_COUNT = 8;

    PlayerListCards();

    // Takes the next free card for the player, shown as a spectator; false when every card is taken or the
    // player has one already.
    bool CreateProfile(int32_t actor, const std::string& nickname);
    // Hides the player's card and frees it for the next arrival.
    void RemoveProfile(int32_t actor);
    // A player without a card is ignored.
    void UpdateProfileIcon(int32_t actor, SpriteType spriteType);
    // The grid shows the cards of these players in this order, the others after them as they stood.
    void Sort(const std::vector<int32_t>& roomOrder);
    // The match started over: every card shows the spectator icon.
    void ResetIcons();
    void SetFiller(int32_t actor, bool isFiller);

    const PlayerProfile* Find(int32_t actor) const;
    // The shown cards, top of the grid first.
    std::vector<const PlayerProfile*> Shown() const;
    const std::array<PlayerProfile, CARD_COUNT>& Profiles() const { return profiles; }
    // Every card's index in the grid's child order, shown or not.
    const std::vector<size_t>& Grid() const { return grid; }

  private:
    PlayerProfile* FindMutable(int32_t actor);
    void UpdateIcon(size_t card, SpriteType spriteType);
    void Place(size_t card);
    void MoveTo(size_t card, bool first);

    std::array<PlayerProfile, CARD_COUNT> profiles;
    std::vector<size_t> grid; // every card, shown or not, in the grid's child order
    std::deque<size_t> profileQueue;
};

// The card icon of a player's character as this peer sees it.
SpriteType ProfileIconOf(bool isHuman, bool isDead);

// Whether a room player is a filler the game plays in a person's place, which its card marks as a bot.
// The room's player entries do not tell fillers apart yet, so this is false for every player until they do;
// the card and its drawing already carry the mark.
bool ShowsBotMark(const netsvc::Player& player);

} // namespace moorwake::game
