// When the review prompt is due, what its buttons store, and the store link.
#include "game/ui/lobby/ReviewPanel.h"

#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/SystemLinks.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"

#include <spdlog/logger.h>

namespace moorwake::game {

namespace {
using S = GameManagerStatics;
// Decides from stored counts and states whether a review prompt is due, and keeps each prompt's
// outcome under its own key. Opening a prompt stores the cancelled state, which the rate button
// later replaces with the submitted one. The second prompt requires the first to be cancelled, so
// a player who chose to rate is not asked again. A level other than REVIEW_LV_2 uses the first
// key.
const char* KeyOf(int32_t lv) {
    return lv == ReviewPanel::REVIEW_LV_2 ? S::PLAYER_PREF_SHOWED_REVIEW_STATE_2
                                          : S::PLAYER_PREF_SHOWED_REVIEW_STATE_1;
}
} // namespace

bool ReviewPanel::IsShowReview1(const engine::PreferenceStore& prefs) {
    return prefs.GetInt(S::PLAYER_PREF_PLAY_HUMAN, 0) == 1 &&
           prefs.GetInt(S::PLAYER_PREF_PLAY_DINO, 0) == 1 &&
           prefs.GetInt(S::PLAYER_PREF_PLAY_COUNT, 0) >= REVIEW_1_MIN_PLAYS &&
           prefs.GetInt(S::PLAYER_PREF_SHOWED_REVIEW_STATE_1, REVIEW_NOT_SHOWED) == REVIEW_NOT_SHOWED;
}

bool ReviewPanel::IsShowReview2(const engine::PreferenceStore& prefs) {
    return prefs.GetInt(S::PLAYER_PREF_PLAY_COUNT, 0) >= REVIEW_2_MIN_PLAYS &&
           prefs.GetInt(S::PLAYER_PREF_SHOWED_REVIEW_STATE_1, REVIEW_NOT_SHOWED) == REVIEW_CANCEL &&
           prefs.GetInt(S::PLAYER_PREF_SHOWED_REVIEW_STATE_2, REVIEW_NOT_SHOWED) == REVIEW_NOT_SHOWED;
}

void ReviewPanel::Start() {
    const auto& prefs = GameManager::Statics(world()).Prefs();
    // One prompt at most per start. With 25 plays, both roles played and no prompt shown yet, the
    // first opens now and the second has to wait for a later start.
    if (IsShowReview1(prefs)) {
        ActiveReviewPanel(REVIEW_LV_1);
    } else if (IsShowReview2(prefs)) {
        ActiveReviewPanel(REVIEW_LV_2);
    }
}

void ReviewPanel::Show() {
    Popup::Show();
    OnShowReviewPanel.Invoke();
}

void ReviewPanel::ActiveReviewPanel(int32_t lv) {
    Show();
    // Must come before Store, which picks its key from the level.
    reviewLv = lv;
    Store(REVIEW_CANCEL);
}

void ReviewPanel::OnClickReviewBtn() {
    Store(REVIEW_SUBMUT);
    Hide();
}

void ReviewPanel::OnClickExitBtn() {
    Store(REVIEW_CANCEL);
    Hide();
}

void ReviewPanel::Store(int32_t state) {
    // A failed write is only logged, so the buttons still close the prompt.
    if (const auto result = GameManager::Statics(world()).Prefs().SetInt(KeyOf(reviewLv), state); !result.ok)
        world().Log().error("review prompt: keeping state {} failed: {}", state, result.message);
}

std::string OpenStoreURL::StoreLink(const AppConfig& config) {
    // The market scheme is Android's link to a store page, found by package id.
    return "market://details?id=" + config.packageId;
}

void OpenStoreURL::OpenURL() {
    engine::SystemLinks::Of(world()).Open(StoreLink(Services(world()).Config()));
}

} // namespace moorwake::game
