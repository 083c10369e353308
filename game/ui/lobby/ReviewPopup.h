// The lobby's review prompt and timed reward button, built in the lobby's look.
#pragma once

namespace moorwake::engine {
class Button;
class Transform;
class World;
} // namespace moorwake::engine

namespace moorwake::game {

namespace kit {
struct Layout;
}

class ReviewPanel;

// The review prompt under the lobby's popup holder; it opens itself at the lobby's first frame when due.
ReviewPanel& BuildReviewPopup(engine::World& world, engine::Transform& parent);

// The timed reward button: a caption over the countdown or the bonus; pressing it claims the bonus through
// the lobby canvas's claim component.
engine::Button& BuildTimedRewardButton(engine::World& world, engine::Transform& parent,
                                       const kit::Layout& layout);

} // namespace moorwake::game
