#include "Runtime/Scripting/Bindings/AssetAndSceneBindingsTestClasses.h"

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::AsyncOperation) { VU2RID_FIELD(m_Ptr); }
VU2RID_DESCRIBE(ZuvevEngine::Experimental::Director::Playable) { VU2RID_FIELD(m_Ptr); }
VU2RID_DESCRIBE(ZuvevEngine::iOS::LocalNotification) { VU2RID_FIELD(m_Ptr); }
VU2RID_DESCRIBE(AssetAndSceneBindingsTest::NativeOwner) { VU2RID_FIELD(m_Ptr); }

namespace
{
    void RegisterClasses()
    {
        Vu2RidImage* engine = Vu2Rid::RegisterImage("ZuvevEngine.dll");
        Vu2Rid::RegisterClass<ZuvevEngine::AsyncOperation>(engine, "ZuvevEngine", "AsyncOperation");
        Vu2Rid::RegisterClass<ZuvevEngine::Experimental::Director::Playable>(engine, "ZuvevEngine.Experimental.Director", "Playable");
        Vu2Rid::RegisterClass<ZuvevEngine::iOS::LocalNotification>(engine, "ZuvevEngine.iOS", "LocalNotification");
        Vu2Rid::RegisterClass<AssetAndSceneBindingsTest::NativeOwner>(Vu2Rid::RegisterImage("Assembly-BindingsTest.dll"), "AssetAndSceneBindingsTest",
                                                                       "NativeOwner");
    }
}

namespace AssetAndSceneBindingsTest
{
    void Queue()
    {
        TestEngineImage::Queue();
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterClasses), true);
        (void)s_Queued;
    }

    System::Object* NewOwner(ScriptingClassPtr klass, void* native)
    {
        ScriptingObjectPtr owner = scripting_object_new(klass);
        ScriptingObjectWithIntPtrField<char>(owner).SetPtr(static_cast<char*>(native));
        return owner;
    }

    void* NativeOf(System::Object* owner) { return ScriptingObjectWithIntPtrField<char>(owner).GetPtr(); }
}
