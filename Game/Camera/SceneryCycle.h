#pragma once
// The two endless scenery strips: a few pieces each, the one that falls too
// far behind the car moved to the front of its strip (at most one per frame),
// with two theme variants. BackgroundCycle spaces its pieces 100 apart,
// ForegroundCycle 160. Main thread, in LateUpdate and the run hooks.

#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace Game
{
    // A piece of the background strip.
    class Mountain : public System::Object
    {
        VU2RID_CLASS(Mountain, System::Object)
    public:
        // The piece's world position at wake, where each run puts it back.
        ZuvevEngine::Vector3 startPosition;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
    };

    // A piece of the foreground strip.
    class CycledObject : public System::Object
    {
        VU2RID_CLASS(CycledObject, System::Object)
    public:
        ZuvevEngine::Vector3 startPosition;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
    };

    class BackgroundCycle : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(BackgroundCycle, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<BackgroundCycle> instance;

        bool isRunning;
        System::Collections::Generic::List<Mountain*>* elements;
        // The pieces from the rearmost to the front.
        System::Collections::Generic::List<ZuvevEngine::Transform*>* queue;
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> themeObjects0;
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> themeObjects1;

        void Ctor();
        void Awake();
        // Every piece back at its start position, in the order of elements.
        void OnGameInit();
        void OnGameStart();
        void OnGameOver();
        void LateUpdate();
        // Theme 0 or 1 shows its objects and hides the other's; any other index changes nothing.
        void OnThemeChange();
    };

    class ForegroundCycle : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ForegroundCycle, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<ForegroundCycle> instance;

        bool isRunning;
        System::Collections::Generic::List<CycledObject*>* elements;
        System::Collections::Generic::List<ZuvevEngine::Transform*>* queue;
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> themeObjects0;
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> themeObjects1;

        void Ctor();
        void Awake();
        void OnGameInit();
        void OnGameStart();
        void OnGameOver();
        void LateUpdate();
        void OnThemeChange();
    };

    // Registers the piece records and both cycles.
    void RegisterSceneryClasses(Vu2RidImage* image, const char* nameSpace);
}
