#include "Runtime/Scripting/Bindings/AssetAndSceneBindingsTestClasses.h"

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

VU2RID_DESCRIBE(AssetAndSceneBindingsTest::NativeOwner) { VU2RID_FIELD(m_Ptr); }

namespace
{
    void RegisterClasses()
    {
        Vu2Rid::RegisterClass<AssetAndSceneBindingsTest::NativeOwner>(Vu2Rid::RegisterImage("Assembly-BindingsTest.dll"), "AssetAndSceneBindingsTest",
                                                                       "NativeOwner");
    }
}

namespace AssetAndSceneBindingsTest
{
    void Queue()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterClasses), true);
        (void)s_Queued;
    }

    System::Object* NewOwner(ScriptingClassPtr klass, void* native)
    {
        ScriptingObjectPtr owner = scripting_object_new(klass);
        SetNativeOf(owner, native);
        return owner;
    }

    void* NativeOf(System::Object* owner) { return ScriptingObjectWithIntPtrField<char>(owner).GetPtr(); }
    void SetNativeOf(System::Object* owner, void* native) { ScriptingObjectWithIntPtrField<char>(owner).SetPtr(static_cast<char*>(native)); }
}
