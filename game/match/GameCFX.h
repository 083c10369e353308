// A match effect handed out by the object pool: what it is, where it is and how long it has played, for the
// renderer to draw. It hands itself back after its timer; an owner may end it earlier through the handle it
// was given, and a handle from an earlier hand-out never reaches the effect's later holder.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/boot/Enums.h"

#include <cstdint>

namespace moorwake::game {

class GameCFX : public engine::Component {
  public:
    CFXType cfxType = CFXType::Resque;
    // Seconds of game time the effect plays before it hands itself back; also how long it fades when ended
    // early (the pool then waits its own 2 s before queueing it).
    float autoDestroyTimer = 2.0f;
    // The particles are running; a stopped effect only fades out what it emitted.
    bool emitting = false;
    // Seconds of game time since this hand-out began.
    float elapsed = 0.0f;

    // Which hand-out this is; every activation starts a new one.
    uint64_t HandOut() const { return handOut; }
    // What the effect sits on (none: it stays where it was placed), and where on it.
    void Follow(engine::GameObject* parent, engine::Vec3 localPos);
    engine::GameObject* Following() const { return follow.Get(); }

    // Stops emitting and hands the effect back after its timer, once; nothing for a later hand-out or an
    // effect already stopping.
    void RemoveImmediately(uint64_t forHandOut);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    engine::Routine ReturnAfter(float seconds, uint64_t forHandOut);
    void Place();

    uint64_t handOut = 0;
    engine::Ref<engine::GameObject> follow;
    engine::Vec3 followOffset{0.0f};
    bool followed = false; // had something to follow in this hand-out
    engine::Subscription endSub;
};

// One hand-out of an effect, as its owner holds it.
struct CFXHandle {
    engine::Ref<GameCFX> cfx;
    uint64_t handOut = 0;

    // The effect is still this hand-out's and still playing.
    bool Live() const {
        const GameCFX* c = cfx.Get();
        return c != nullptr && c->HandOut() == handOut && c->emitting;
    }
    CFXType Type() const { return cfx ? cfx->cfxType : CFXType::Resque; }
    // Ends it, if it is still this hand-out's.
    void Remove() const {
        if (GameCFX* c = cfx.Get()) c->RemoveImmediately(handOut);
    }
};

} // namespace moorwake::game
