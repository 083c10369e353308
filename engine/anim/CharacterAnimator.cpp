// Animator parameters to clips: locomotion by flags, one-shot clips by triggers, idle variations by time.
#include "engine/anim/CharacterAnimator.h"

#include <algorithm>
#include <cctype>

namespace moorwake::engine::anim {

namespace {
constexpr const char* IDLE_VARIANT = "idle_look";

std::string Lower(std::string_view trigger) {
    std::string out(trigger);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out; // "Emote_Dance" -> "emote_dance", "StandUp" -> "standup"
}
} // namespace

CharacterAnimator::CharacterAnimator(std::shared_ptr<const Rig> rig, uint32_t seed)
    : player(std::move(rig)), random(seed * 2654435761u + 0x9E3779B9u) {
    player.Play("idle", 0.0f);
    idleWait = NextIdleWait();
}

void CharacterAnimator::SetBool(std::string_view name, bool value) {
    if (name == "IsMove") isMove = value;
    if (name == "IsRun") isRun = value;
    if (!oneShot && !dead) player.Play(Locomotion(), FADE_SECONDS);
}

void CharacterAnimator::SetInteger(std::string_view name, int32_t value) {
    if (name == "RandIdx") randIdx = value;
}

std::string CharacterAnimator::ClipOf(std::string_view trigger) const {
    std::string clip = Lower(trigger);
    if (clip == "emote_dance" && randIdx > 0) {
        const std::string variant = clip + "_" + std::to_string(randIdx);
        if (player.RigData().FindClip(variant) >= 0) return variant;
    }
    return clip;
}

void CharacterAnimator::SetTrigger(std::string_view name) {
    const std::string clip = ClipOf(name);
    if (player.RigData().FindClip(clip) < 0) return;
    if (dead && name != "StandUp") return;
    dead = name == "Death";
    oneShot = true;
    idleFor = 0.0f;
    player.Play(clip, FADE_SECONDS, true);
}

void CharacterAnimator::Update(float dt) {
    player.Update(dt);
    if (oneShot && !dead && player.Finished()) {
        oneShot = false;
        player.Play(Locomotion(), FADE_SECONDS);
    }
    // Standing still for a while: the idle's variation once, then the idle again.
    if (oneShot || dead || isMove) {
        idleFor = 0.0f;
        return;
    }
    idleFor += dt;
    if (idleFor < idleWait || player.RigData().FindClip(IDLE_VARIANT) < 0) return;
    idleFor = 0.0f;
    idleWait = NextIdleWait();
    oneShot = true;
    player.Play(IDLE_VARIANT, FADE_SECONDS, true);
}

float CharacterAnimator::NextIdleWait() {
    random = random * 1664525u + 1013904223u;
    return IDLE_VARIANT_MIN + IDLE_VARIANT_SPREAD * static_cast<float>(random >> 8U) / 16777216.0f;
}

std::string CharacterAnimator::Locomotion() const {
    if (!isMove) return "idle";
    return isRun ? "run" : "walk";
}

} // namespace moorwake::engine::anim
