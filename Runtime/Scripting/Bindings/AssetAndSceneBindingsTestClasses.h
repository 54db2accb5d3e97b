#pragma once
// Test support for the asset, scene, playable, notification, keyboard and
// download bindings: the engine
// assembly's classes that own a native object through their first field
// (AsyncOperation, Experimental.Director.Playable, iOS.LocalNotification), added to the test engine
// image "ZuvevEngine.dll", and a plain owner class (assembly
// "Assembly-BindingsTest.dll") for the requests and coroutines whose script
// class the tests do not need.
//
// Queue before the runtime starts, or later before the script manager awakes
// (the core class table is built then). Main thread.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Scripting/Testing/TestEngineImage.h"

namespace ZuvevEngine
{
    class AsyncOperation : public System::Object
    {
        VU2RID_CLASS(AsyncOperation, System::Object)
    public:
        void* m_Ptr;
    };
    namespace iOS
    {
        class LocalNotification : public System::Object
        {
            VU2RID_CLASS(LocalNotification, System::Object)
        public:
            void* m_Ptr;
        };
    }
    namespace Experimental::Director
    {
        class Playable : public System::Object
        {
            VU2RID_CLASS(Playable, System::Object)
        public:
            void* m_Ptr;
        };
    }
}

namespace AssetAndSceneBindingsTest
{
    class NativeOwner : public System::Object
    {
        VU2RID_CLASS(NativeOwner, System::Object)
    public:
        void* m_Ptr;
    };

    // Adds the classes above (once per process) after the test engine image.
    void Queue();

    // A new script object of the class with its first field set.
    System::Object* NewOwner(ScriptingClassPtr klass, void* native);
    inline System::Object* NewOwner(void* native) { return NewOwner(Vu2Rid::ClassOf<NativeOwner>(), native); }
    // The first field of any of the classes above.
    void* NativeOf(System::Object* owner);
}
