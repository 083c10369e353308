// A scripted input source for tests and bots: what it is told now reaches the World's input in the input
// phase of the next frame, in the order it was told, as if a player's hands had done it.
#pragma once

#include "engine/core/Event.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/CanvasSpace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::engine {

class InputState;
class World;

class ScriptedInput {
  public:
    explicit ScriptedInput(World& world);
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // The screen size in pixels from the next frame on (1920x1080 until set).
    void SetScreen(int widthPixels, int heightPixels);

    // Fingers at canvas points.
    void Down(int64_t finger, Vec2 canvasPoint);
    void Move(int64_t finger, Vec2 canvasPoint);
    void Up(int64_t finger, Vec2 canvasPoint);
    void Cancel(int64_t finger);
    // A finger at a screen pixel (origin at the top-left, y down, as the screen reports it).
    void DownAtPixel(int64_t finger, Vec2 pixel);
    void MoveToPixel(int64_t finger, Vec2 pixel);

    void KeyDown(Key key);
    void KeyUp(Key key);
    void MouseDown(MouseButton button, Vec2 canvasPoint);
    void MouseUp(MouseButton button, Vec2 canvasPoint);
    // Moves the pointer to a canvas point; the motion is the difference from where it was.
    void MouseMove(Vec2 canvasPoint);
    // Motion without a position change (a captured pointer).
    void MouseMotion(Vec2 canvasDelta);
    void Wheel(float notches);
    void Type(std::string text);
    void Back();

  private:
    struct Pending {
        InputEvent event{};
        std::string text{};
        bool isText = false;
        bool setsScreen = false;
        CanvasSpace screen{};
    };
    void Deliver();
    void Queue(const InputEvent& event);

    World& world;
    InputState& input;
    std::vector<Pending> pending;
    CanvasSpace screen = CanvasSpace::ForScreen(1920, 1080);
    Vec2 mouseAt{0, 0};
    Subscription inputHook;
};

} // namespace moorwake::engine
