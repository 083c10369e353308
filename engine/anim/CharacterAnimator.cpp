// Animator parameters to clips: locomotion by flags, one-shot clips by triggers.
#include "engine/anim/CharacterAnimator.h"

#include <algorithm>
#include <cctype>

namespace moorwake::engine::anim {

namespace {
// Decides which clip a character plays from two flags and named triggers. A trigger's lowercased
// name is its clip name; while that one-shot runs, flag changes are only stored, and Update
// applies them once the clip has finished.
std::string ClipOfTrigger(std::string_view trigger) {
    std::string out(trigger);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out; // "Emote_Dance" -> "emote_dance", "StandUp" -> "standup"
}
} // namespace

CharacterAnimator::CharacterAnimator(std::shared_ptr<const Rig> rig) : player(std::move(rig)) {
    player.Play("idle", 0.0f);
}

void CharacterAnimator::SetBool(std::string_view name, bool value) {
    if (name == "IsMove") isMove = value;
    if (name == "IsRun") isRun = value;
    if (!oneShot && !dead) player.Play(Locomotion(), FADE_SECONDS);
}

void CharacterAnimator::SetTrigger(std::string_view name) {
    const std::string clip = ClipOfTrigger(name);
    if (player.RigData().FindClip(clip) < 0) return;
    // This test comes before dead is reassigned, so a second "Death" cannot restart the clip,
    // while "StandUp" passes and clears dead on the next line.
    if (dead && name != "StandUp") return;
    dead = name == "Death";
    oneShot = true;
    player.Play(clip, FADE_SECONDS, true);
}

void CharacterAnimator::Update(float dt) {
    player.Update(dt);
    // Without the dead test, a finished death clip would fade back to locomotion.
    if (oneShot && !dead && player.Finished()) {
        oneShot = false;
        player.Play(Locomotion(), FADE_SECONDS);
    }
}

std::string CharacterAnimator::Locomotion() const {
    if (!isMove) return "idle";
    return isRun ? "run" : "walk";
}

} // namespace moorwake::engine::anim
