// The player list's cards: pooling, icons and their places in the grid.
#include "game/ui/match/PlayerListCards.h"

#include <algorithm>

namespace moorwake::game {

PlayerListCards::PlayerListCards() {
    for (size_t i = 0; i < CARD_COUNT; ++i) {
        grid.push_back(i);
        profileQueue.push_back(i);
    }
}

bool PlayerListCards::CreateProfile(int32_t actor, const std::string& nickname) {
    if (profileQueue.empty() || FindMutable(actor) != nullptr) return false;
    const size_t card = profileQueue.front();
    profileQueue.pop_front();
    PlayerProfile& p = profiles[card];
    // A reused card keeps its icon's size: only UpdateIcon sizes it.
    p.actor = actor;
    p.nicknameTxt = nickname;
    p.iconImg = SpriteType::Icon_Profile_Spectator;
    p.isFiller = false;
    p.active = true;
    Place(card);
    return true;
}

void PlayerListCards::RemoveProfile(int32_t actor) {
    PlayerProfile* p = FindMutable(actor);
    if (p == nullptr) return;
    p->active = false;
    p->actor = 0;
    profileQueue.push_back(static_cast<size_t>(p - profiles.data()));
}

void PlayerListCards::UpdateProfileIcon(int32_t actor, SpriteType spriteType) {
    if (PlayerProfile* p = FindMutable(actor))
        UpdateIcon(static_cast<size_t>(p - profiles.data()), spriteType);
}

void PlayerListCards::UpdateIcon(size_t card, SpriteType spriteType) {
    PlayerProfile& p = profiles[card];
    p.iconSize = spriteType == SpriteType::Icon_Profile_Spectator ? PlayerProfile::icon_spectatorSize
                                                                  : PlayerProfile::icon_originSize;
    p.iconImg = spriteType;
    Place(card);
}

void PlayerListCards::Place(size_t card) {
    if (profiles[card].iconImg == SpriteType::Icon_Profile_Dino) MoveTo(card, true);
    if (profiles[card].iconImg == SpriteType::Icon_Profile_Spectator) MoveTo(card, false);
}

void PlayerListCards::MoveTo(size_t card, bool first) {
    grid.erase(std::find(grid.begin(), grid.end(), card));
    if (first) {
        grid.insert(grid.begin(), card);
    } else {
        grid.push_back(card);
    }
}

void PlayerListCards::Sort(const std::vector<int32_t>& roomOrder) {
    size_t at = 0;
    for (int32_t actor : roomOrder) {
        const PlayerProfile* p = Find(actor);
        if (p == nullptr) continue;
        const size_t card = static_cast<size_t>(p - profiles.data());
        grid.erase(std::find(grid.begin(), grid.end(), card));
        grid.insert(grid.begin() + static_cast<std::ptrdiff_t>(at++), card);
    }
}

void PlayerListCards::ResetIcons() {
    for (size_t i = 0; i < CARD_COUNT; ++i) {
        if (profiles[i].active) UpdateIcon(i, SpriteType::Icon_Profile_Spectator);
    }
}

void PlayerListCards::SetFiller(int32_t actor, bool isFiller) {
    if (PlayerProfile* p = FindMutable(actor)) p->isFiller = isFiller;
}

const PlayerProfile* PlayerListCards::Find(int32_t actor) const {
    if (actor == 0) return nullptr;
    for (const PlayerProfile& p : profiles) {
        if (p.active && p.actor == actor) return &p;
    }
    return nullptr;
}

PlayerProfile* PlayerListCards::FindMutable(int32_t actor) {
    return const_cast<PlayerProfile*>(Find(actor));
}

std::vector<const PlayerProfile*> PlayerListCards::Shown() const {
    std::vector<const PlayerProfile*> shown;
    for (size_t card : grid) {
        if (profiles[card].active) shown.push_back(&profiles[card]);
    }
    return shown;
}

SpriteType ProfileIconOf(bool isHuman, bool isDead) {
    if (isDead) return SpriteType::Icon_Profile_RIP;
    return isHuman ? SpriteType::Icon_Profile_Human : SpriteType::Icon_Profile_Dino;
}

bool ShowsBotMark(const netsvc::Player&) {
    return false;
}

} // namespace moorwake::game
