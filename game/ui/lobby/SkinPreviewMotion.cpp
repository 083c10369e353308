// The preview character's idle emotes: a first wave after a short rest, then one every 10 to 15 s.
#include "game/ui/lobby/SkinPreviewMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <functional>
#include <string>

namespace moorwake::game {

void SkinPreviewMotion::BeginTurn(float pointerX) {
    basePosX = pointerX;
}

void SkinPreviewMotion::Turn(float pointerX) {
    yaw = pointerX - basePosX;
}

void SkinPreviewMotion::OnEnable() {
    if (randSkinAnimCrt == 0) randSkinAnimCrt = StartRoutine(IdleEmotes());
}

void SkinPreviewMotion::OnDisable() {
    // The engine stops a disabled component's routines; the next enable starts the schedule afresh.
    randSkinAnimCrt = 0;
    if (Emoting()) EndEmote();
}

void SkinPreviewMotion::Emote() {
    randIdx = 0;
    ++emotesBegun;
}

void SkinPreviewMotion::EndEmote() {
    emotesEnded = emotesBegun;
}

engine::Routine SkinPreviewMotion::IdleEmotes() {
    // Its own draws, seeded by the character's name: the World's generator keeps the sequence the rest of
    // the lobby relies on, and the twelve characters do not emote in step.
    engine::Random random(static_cast<uint32_t>(std::hash<std::string>{}(gameObject().name)));
    co_await engine::WaitRealSeconds(random.Range(3.0f, 8.0f));
    Emote();
    co_await engine::WaitRealSeconds(random.Range(1.0f, 2.0f));
    EndEmote();
    co_await engine::WaitRealSeconds(random.Range(10.0f, 15.0f));
    while (true) {
        Emote();
        co_await engine::WaitRealSeconds(random.Range(1.5f, 2.0f));
        EndEmote();
        co_await engine::WaitRealSeconds(random.Range(10.0f, 15.0f));
    }
}

} // namespace moorwake::game
