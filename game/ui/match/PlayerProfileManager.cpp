// The player list following the room and the match, and drawing its cards into the grid.
#include "game/ui/match/PlayerProfileManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharHandler.h"
#include "game/match/FillerSeats.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/ui/kit/Theme.h"

#include <algorithm>

namespace moorwake::game {

namespace {
// The icons are drawn at half the card's canvas units: the list sits beside the minimap, not over the view.
constexpr float ICON_SCALE = 0.5f;

const char* GlyphOf(SpriteType sprite) {
    switch (sprite) {
    case SpriteType::Icon_Profile_Human:
        return "\xEF\x80\x87"; // a person
    case SpriteType::Icon_Profile_Dino:
        return "\xEF\x86\xB0"; // a paw
    case SpriteType::Icon_Profile_RIP:
        return "\xEF\x88\xB5"; // a person struck out
    default:
        return "\xEF\x81\xAE"; // an eye: watching
    }
}

engine::Color ColorOf(SpriteType sprite) {
    switch (sprite) {
    case SpriteType::Icon_Profile_Human:
        return theme::TEAL;
    case SpriteType::Icon_Profile_Dino:
        return theme::EMBER;
    case SpriteType::Icon_Profile_RIP:
        return theme::MUTED;
    default:
        return theme::XP;
    }
}
} // namespace

NetworkService* PlayerProfileManager::Net() const {
    return world().FindService<NetworkService>();
}

void PlayerProfileManager::UpdateProfileIcon(int32_t actor, SpriteType spriteType) {
    cards.UpdateProfileIcon(actor, spriteType);
}

void PlayerProfileManager::Sort() {
    NetworkService* net = Net();
    if (net == nullptr || !net->InRoom()) return;
    std::vector<int32_t> order;
    for (const auto& p : net->Room().players)
        order.push_back(p.actorNumber);
    cards.Sort(order);
}

void PlayerProfileManager::Start() {
    if (NetworkService* net = Net()) {
        subs.push_back(net->OnPlayerEnteredRoom.Subscribe(
            [this](const netsvc::Player& p) { cards.CreateProfile(p.actorNumber, p.nickname); }));
        subs.push_back(
            net->OnPlayerLeftRoom.Subscribe([this](const netsvc::Player& p) { Forget(p.actorNumber); }));
        if (net->InRoom()) {
            for (const auto& p : net->Room().players)
                cards.CreateProfile(p.actorNumber, p.nickname);
        }
    }
    if (GameHandler* gh = gameHandler.Get()) {
        subs.push_back(gh->OnDeathPlayer.Subscribe([this](CharHandler& c, DeathType) {
            if (c.IsHuman()) UpdateProfileIcon(c.ownerActor, SpriteType::Icon_Profile_RIP);
        }));
        subs.push_back(gh->OnStartDinoTimer.Subscribe([this] { Sort(); }));
        subs.push_back(gh->OnGameReset.Subscribe([this] {
            cards.ResetIcons();
            Sort();
        }));
    }
    if (GameNetworkMgr* mgr = networkMgr.Get()) {
        subs.push_back(mgr->OnDinoChosen.Subscribe(
            [this](int32_t actor) { UpdateProfileIcon(actor, SpriteType::Icon_Profile_Dino); }));
    }
    Draw();
}

void PlayerProfileManager::OnDestroy() {
    subs.clear();
}

void PlayerProfileManager::Update() {
    FollowRoom();
    FollowCharacters();
    Draw();
}

// Fillers take no place in the room: their cards follow the match's seated fillers, with the bot mark.
void PlayerProfileManager::FollowRoom() {
    const GameHandler* gh = gameHandler.Get();
    if (gh == nullptr) return;
    const PlayerList& fillers = gh->State().fillerList;
    for (const PlayerProfile& card : cards.Profiles()) {
        if (!card.active || !IsFillerId(card.actor)) continue;
        const bool seated = std::any_of(fillers.begin(), fillers.end(),
                                        [&](const netsvc::Player& f) { return f.actorNumber == card.actor; });
        if (!seated) Forget(card.actor);
    }
    for (const auto& f : fillers) {
        if (cards.CreateProfile(f.actorNumber, f.nickname)) cards.SetFiller(f.actorNumber, true);
    }
}

void PlayerProfileManager::Forget(int32_t actor) {
    if (const PlayerProfile* card = cards.Find(actor))
        seenCharacter[static_cast<size_t>(card - cards.Profiles().data())] = 0;
    cards.RemoveProfile(actor);
}

// A character this peer had not seen yet (created, or found by a watcher that joined late) shows what it
// is; deaths and the T-Rex's choice after that arrive as events.
void PlayerProfileManager::FollowCharacters() {
    const GameHandler* gh = gameHandler.Get();
    if (gh == nullptr) return;
    for (const auto& [actor, ref] : gh->Characters()) {
        const CharHandler* c = ref.Get();
        const PlayerProfile* card = cards.Find(actor);
        if (c == nullptr || card == nullptr) continue;
        int32_t& seen = seenCharacter[static_cast<size_t>(card - cards.Profiles().data())];
        const int32_t viewId = c->Identity().viewId;
        if (seen == viewId) continue;
        seen = viewId;
        const auto& dinos = gh->State().dinoPlayerList;
        const bool chosenDino = std::any_of(dinos.begin(), dinos.end(),
                                            [&](const netsvc::Player& p) { return p.actorNumber == actor; });
        UpdateProfileIcon(actor, ProfileIconOf(c->IsHuman() && !chosenDino, c->IsDeath()));
    }
}

void PlayerProfileManager::Draw() {
    size_t row = 0;
    for (size_t card : cards.Grid()) {
        const PlayerProfile& p = cards.Profiles()[card];
        PlayerProfileView& view = profileViews[card];
        if (!view.root) continue;
        view.root->SetActive(p.active);
        if (!p.active) continue;
        if (auto* rect = view.root->GetComponent<engine::RectTransform>())
            rect->anchoredPosition.y = -cardPitch * static_cast<float>(row);
        ++row;
        if (view.nicknameTxt) view.nicknameTxt->text = p.nicknameTxt;
        if (engine::Text* icon = view.iconImg.Get()) {
            icon->text = GlyphOf(p.iconImg);
            icon->color = ColorOf(p.iconImg);
            icon->fontSize = p.iconSize.y * ICON_SCALE * 0.8f;
            if (auto* rect = icon->gameObject().GetComponent<engine::RectTransform>())
                rect->sizeDelta = p.iconSize * ICON_SCALE;
        }
        if (view.botMark) view.botMark->SetActive(p.isFiller);
    }
}

} // namespace moorwake::game
