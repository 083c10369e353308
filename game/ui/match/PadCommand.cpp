// Pad offsets to command parts.
#include "game/ui/match/PadCommand.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace moorwake::game {

void AddMovePad(CharCommand& command, engine::Vec2 pad) {
    const float length = glm::length(pad);
    // Leaves the move and run already gathered untouched, and keeps a zero length out of the
    // division below.
    if (length < MOVE_DEAD_ZONE) return;
    command.move = pad / length;
    command.run = length >= CharCommand::RUN_PAD_DISTANCE;
}

void AddSightPad(CharCommand& command, engine::Vec2 pad, float deltaTime, float sightSensor) {
    const float length = glm::length(pad);
    if (length <= 0.0f) return;
    // A thumb 5 units out still turns at 10/150 of the full rate, 75 units gives half, and 300 is
    // held at full.
    const float m = std::clamp(length, SIGHT_MIN_DISTANCE, SIGHT_FULL_DISTANCE) / SIGHT_FULL_DISTANCE;
    const engine::Vec2 dir = pad / length;
    // A thumb pushed up raises the view, so the downward tilt shrinks.
    command.sightYaw += m * dir.x * deltaTime * sightSensor;
    command.sightPitch -= m * dir.y * deltaTime * sightSensor;
}

void AddMouseLook(CharCommand& command, engine::Vec2 motion, float sightSensor) {
    // Motion is already a distance, so no frame time enters; a sensitivity of 300 gives 0.375
    // degrees per unit.
    const float degreesPerUnit = MOUSE_TURN_DEGREES_PER_UNIT * sightSensor / DEFAULT_SIGHT_SENSOR;
    command.sightYaw += motion.x * degreesPerUnit;
    command.sightPitch -= motion.y * degreesPerUnit;
}

void AddPinch(CharCommand& command, float step) {
    // Clamped at each addition, so order counts: from 0, steps 0.8, 0.5 and -0.3 end at 0.7, not
    // 1.
    command.pinch = std::clamp(command.pinch + step, -1.0f, 1.0f);
}

} // namespace moorwake::game
