#pragma once
// Test support for the asset, scene, playable, notification, keyboard and
// download bindings: a plain owner class (assembly "Assembly-BindingsTest.dll")
// for the requests and coroutines whose script class the tests do not need,
// beside the engine assembly's classes that own a native object through
// their first field (AsyncOperation, Experimental.Director.Playable,
// iOS.LocalNotification). Those have finalizers that release what the field
// holds: a test that releases the native object itself clears the field.
//
// Queue from the fixture's SetUp, before the script manager awakes (the core
// class table is built then). Main thread.

#include "EngineScriptingAPI/Coroutines/AsyncOperation.h"
#include "EngineScriptingAPI/Playables/Playable.h"
#include "EngineScriptingAPI/iOS/Notifications.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

namespace AssetAndSceneBindingsTest
{
    class NativeOwner : public System::Object
    {
        VU2RID_CLASS(NativeOwner, System::Object)
    public:
        void* m_Ptr;
    };

    // Registers NativeOwner (once per process).
    void Queue();

    // A new script object of the class with its first field set.
    System::Object* NewOwner(ScriptingClassPtr klass, void* native);
    inline System::Object* NewOwner(void* native) { return NewOwner(Vu2Rid::ClassOf<NativeOwner>(), native); }
    // The first field of NativeOwner or of an engine owner class; SetNativeOf
    // writes it.
    void* NativeOf(System::Object* owner);
    void SetNativeOf(System::Object* owner, void* native);
}
