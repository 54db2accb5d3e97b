#pragma once
// The simulated mouse of a touch screen: the first three snapshot touches
// hold mouse buttons 0-2 (key codes 323-325, while the input manager's
// mouse-from-touches flag is on), their average position is the mouse
// position, and buttons 0 and 1 produce GUI mouse events (move or drag, down,
// up). The previous touch count, position and button states persist for the
// life of the process.
//
// Threads: main thread.

struct InputEvent;

// Once per frame, after the touch snapshot was taken.
void SimulateMouseInput(int displayIndex);
// Queues the frame's move or drag event, then down and up events of buttons 0 and 1.
void SimulateInputEvents(int displayIndex, const bool down[3]);
// A down or up event at the mouse; after an up, a second up far away.
void GenerateAndSendInputDownUpEvent(int displayIndex, int button, bool down);
// An event at the mouse position in GUI coordinates (top-left origin).
void CaptureEventMousePosition(int displayIndex, InputEvent& event);
// Back to the state at process start (tests).
void ResetSimulatedMouseState();
