#pragma once
// Small components placed in the game scene: scenery layers that move with
// the view, objects that face the game camera, a marker, a frame-rate
// readout and an object that survives scene loads. Main thread.

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "UIFramework/Text/Text.h"

namespace Game
{
    // Keeps its x on the game camera rig's, its own y and z.
    class FollowCamera : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(FollowCamera, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;

        void Awake();
        void LateUpdate();
    };

    // Turns once, at start, to face the way the game camera faces.
    class LookAtCamera : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(LookAtCamera, ZuvevEngine::MonoBehaviour)
    public:
        void Start();
    };

    // Marks an object of the scene; no behaviour.
    class FollowEgg : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(FollowEgg, ZuvevEngine::MonoBehaviour)
    };

    // The frame rate over real time, shown on its text every updateInterval
    // seconds. Frames whose real time did not advance are skipped.
    class DebugFPS : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(DebugFPS, ZuvevEngine::MonoBehaviour)
    public:
        int32_t frames;
        // The sum of 1/dt over the frames since the last readout.
        float accumulated;
        float fps;
        // Readouts so far.
        int32_t updates;
        float lastTime;
        float timeLeft;
        float updateInterval;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> text;

        void Ctor();
        void Start();
        void Update();
        float GetFPS() { return fps; }
        // After more than two readouts.
        bool HasFPS() { return updates > 2; }
    };

    // Its game object survives scene loads.
    class AsyncTask : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(AsyncTask, ZuvevEngine::MonoBehaviour)
    public:
        void Awake();
    };

    // Registers the utility components.
    void RegisterSceneUtilities(Vu2RidImage* image, const char* nameSpace);
}
