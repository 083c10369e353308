// How the pads' offsets, the pinch and the mouse become parts of a character command.
#pragma once

#include "engine/core/Math.h"
#include "game/character/CharCommand.h"

namespace moorwake::game {

// A thumb resting this close (canvas units) to where it landed asks for nothing: a thumb never lands still.
constexpr float MOVE_DEAD_ZONE = 10.0f;
// The sight pad turns at a rate that grows with the thumb's distance from 10 to 150 canvas units, where it
// reaches the sight sensitivity option (degrees per second).
constexpr float SIGHT_MIN_DISTANCE = 10.0f;
constexpr float SIGHT_FULL_DISTANCE = 150.0f;
// The mouse turns the view by position: moving it across the canvas's width turns a full circle at the
// default sensitivity, and proportionally more or less at other sensitivities.
constexpr float DEFAULT_SIGHT_SENSOR = 150.0f;
constexpr float MOUSE_TURN_DEGREES_PER_UNIT = 360.0f / 1920.0f;

// Move pad offset: a direction, and running when pushed RUN_PAD_DISTANCE or farther.
void AddMovePad(CharCommand& command, engine::Vec2 pad);
// Sight pad offset held for one frame of deltaTime seconds.
void AddSightPad(CharCommand& command, engine::Vec2 pad, float deltaTime, float sightSensor);
// Mouse motion in canvas units (x right, y up).
void AddMouseLook(CharCommand& command, engine::Vec2 motion, float sightSensor);
// Pinch steps add up within a frame and stay within -1 to 1.
void AddPinch(CharCommand& command, float step);

} // namespace moorwake::game
