// The review prompt: asks twice at most in the life of the installation for a rating in the app store,
// once the player has played enough and in both roles; and the link that opens the store page.
#pragma once

#include "engine/core/Event.h"
#include "game/ui/lobby/Popups.h"

#include <cstdint>
#include <string>

namespace moorwake::engine {
class PreferenceStore;
}

namespace moorwake::game {

struct AppConfig;

class ReviewPanel : public Popup {
  public:
    static constexpr int32_t REVIEW_LV_1 = 0;
    static constexpr int32_t REVIEW_LV_2 = 1;
    // The prompt states kept in the preference store (an absent key reads as never shown).
    static constexpr int32_t REVIEW_NOT_SHOWED = 0;
    static constexpr int32_t REVIEW_SUBMUT = 1;
    static constexpr int32_t REVIEW_CANCEL = 2;
    static constexpr int32_t REVIEW_1_MIN_PLAYS = 5;
    static constexpr int32_t REVIEW_2_MIN_PLAYS = 20;

    int32_t reviewLv = REVIEW_LV_1;
    engine::Event<> OnShowReviewPanel;

    // Five finished matches, both roles played, never asked.
    static bool IsShowReview1(const engine::PreferenceStore& prefs);
    // Twenty finished matches after the first prompt was closed without a review.
    static bool IsShowReview2(const engine::PreferenceStore& prefs);

    // At the lobby's first frame: the first prompt if due, else the second if due.
    void Start() override;
    void Show() override;
    // Opens the prompt and at once marks it cancelled, so it never shows twice, even if the app is closed
    // while it is open.
    void ActiveReviewPanel(int32_t lv);
    void OnClickReviewBtn();
    void OnClickExitBtn();

  private:
    void Store(int32_t state);
};

// Asks the system to open the game's page in the app store.
class OpenStoreURL : public engine::Component {
  public:
    static std::string StoreLink(const AppConfig& config);
    void OpenURL();
};

} // namespace moorwake::game
