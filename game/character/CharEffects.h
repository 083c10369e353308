// The effects a character shows on itself, on every peer: the slow while a roar's slow lasts and the
// speed-up while a steampack's boost lasts, taken from the pool and handed back when the modifier ends, the
// character dies or leaves the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/match/GameCFX.h"

#include <vector>

namespace moorwake::game {

class CharHandler;

class CharEffects : public engine::Component {
  public:
    // Where on the character an effect sits.
    static constexpr engine::Vec3 OFFSET{0.0f, 0.7f, 0.0f};

    // The effects attached and still playing, newest first.
    const std::vector<CFXHandle>& ActiveCFXList() const { return activeCFXList; }
    bool Shows(CFXType type) const;

    // Takes an effect from the pool onto the character (an empty handle when the pool has none).
    CFXHandle SetCFX(CFXType type);
    // Ends it at once if it is still this character's hand-out.
    void RemoveCFX(const CFXHandle& cfx);
    // Ends every effect, oldest first.
    void RemoveAll();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    void Keep(CFXHandle& shown, CFXType type, bool wanted);
    void Prune();

    CharHandler* handler = nullptr;
    std::vector<CFXHandle> activeCFXList;
    CFXHandle slow;
    CFXHandle speedUp;
    engine::Subscription deathSub;
};

} // namespace moorwake::game
