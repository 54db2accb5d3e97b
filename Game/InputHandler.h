#pragma once
// InputHandler: turns the first touch (or mouse button 0) into the game's
// one input, the screen held or not (isPressed), and starts a run when the
// player taps the open screen in the menu. A press over UI never drives; a
// press in the top tenth of the screen is ignored. Reads the press through
// the engine's input queries and the current event system, which runs
// before it in each frame (its script asset's execution order is lower), so
// a press over a button has already selected it.
//
// Main thread, in the engine's Update pass.

#include <cstdint>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace Game
{
    class InputHandler : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(InputHandler, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<InputHandler> instance;

        bool isPressed;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> pressedUiObject;
        int32_t pointerId;

        void Awake();
        void Update();

        // A pointer below this fraction of the screen height is below the line.
        static constexpr float kTopLine = 0.9F;
    };
}
