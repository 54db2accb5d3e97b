#pragma once
// Stand-ins for what the platform input and the graphics context need of the
// player loop and its deferred events until those exist: the frame
// statistics record (tests fill it), the player's pause state, and the
// show-keyboard request raised for the next delivery of UI events (tests read it).
//
// Threads: main thread.

#include <cstdint>

// Per-frame timings in machine absolute-time ticks and the fixed-step count;
// the graphics contexts copy them, in this order, into what they present.
struct FrameStats
{
    uint64_t fixedBehaviourManagerTime = 0;
    uint64_t fixedPhysicsTime = 0;
    uint64_t dynamicBehaviourManagerTime = 0;
    uint64_t coroutineTime = 0;
    uint64_t skinMeshUpdateTime = 0;
    uint64_t animationUpdateTime = 0;
    uint64_t renderTime = 0;
    int32_t fixedUpdateCount = 0;
};
FrameStats& GetFrameStats();

enum PlayerPause
{
    kPlayerRunning = 0,
    kPlayerPausing = 1,
    kPlayerPaused = 2,
};
PlayerPause GetPlayerPause();
void SetPlayerPause(PlayerPause pause);

// The frame rate scripts ask for; the stand-in only stores it (-1 at start).
void SetTargetFrameRate(int rate);
int GetTargetFrameRate();

namespace iphone
{
    // The keyboard is shown at the next delivery of UI events.
    void ShouldFireShowKeyboard();
    // Stand-in control: whether a show was asked for since the last clear.
    bool IsShowKeyboardPending();
    void ClearShowKeyboardPending();
}
