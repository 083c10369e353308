// How a preview character of the skin list moves: its idle emotes on their real-time schedule and the turn
// a finger gives it. Kept as state, so the shop runs and is tested without a window; the windowed client's
// picture plays what this says.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace moorwake::game {

class SkinPreviewMotion : public engine::Component {
  public:
    // The animator's trigger parameters, and the emote clip each RandIdx plays.
    static constexpr const char* EMOTE_TRIGGER = "Emote";
    static constexpr const char* EMOTE_END_TRIGGER = "Emote_End";
    static constexpr const char* EmoteClipTrigger(int32_t randIdx) {
        return randIdx == 1 ? "Emote_Dance" : "Emote_Hi";
    }

    // Degrees about the vertical axis; 0 faces the viewer.
    float yaw = 0.0f;
    // The animator's "RandIdx" and how many "Emote" and "Emote_End" triggers fired so far: a picture that
    // sees a count change fires the trigger on its own animator.
    int32_t randIdx = 0;
    int32_t emotesBegun = 0;
    int32_t emotesEnded = 0;
    bool Emoting() const { return emotesBegun > emotesEnded; }

    // A finger went down at canvas x. The drag's base is that x less the x part of the character's rotation
    // as a quaternion, which a turn about the vertical axis leaves 0: every drag starts from straight ahead.
    void BeginTurn(float pointerX);
    // The finger is at canvas x: one degree per canvas unit from where the drag began.
    void Turn(float pointerX);

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine IdleEmotes();
    void Emote();
    void EndEmote();

    float basePosX = 0.0f;
    uint64_t randSkinAnimCrt = 0;
};

} // namespace moorwake::game
