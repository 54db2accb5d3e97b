#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"

namespace ZuvevEngine
{
    void RegisterNativeCodeAttributes(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<RequiredByNativeCodeAttribute>(image, nameSpace, "RequiredByNativeCodeAttribute");
        Vu2Rid::RegisterClass<UsedByNativeCodeAttribute>(image, nameSpace, "UsedByNativeCodeAttribute");
        Vu2Rid::RegisterClass<WrapperlessIcall>(image, nameSpace, "WrapperlessIcall");
        Vu2Rid::RegisterClass<WritableAttribute>(image, nameSpace, "WritableAttribute");
        Vu2Rid::RegisterClass<AssemblyIsEditorAssembly>(image, nameSpace, "AssemblyIsEditorAssembly");
        Vu2Rid::RegisterClass<MonoPInvokeCallbackAttribute>(image, nameSpace, "MonoPInvokeCallbackAttribute");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::RequiredByNativeCodeAttribute) {}
VU2RID_DESCRIBE(ZuvevEngine::UsedByNativeCodeAttribute) {}
VU2RID_DESCRIBE(ZuvevEngine::WrapperlessIcall) {}
VU2RID_DESCRIBE(ZuvevEngine::WritableAttribute) {}
VU2RID_DESCRIBE(ZuvevEngine::AssemblyIsEditorAssembly) {}
VU2RID_DESCRIBE(ZuvevEngine::MonoPInvokeCallbackAttribute) { VU2RID_CONSTRUCTOR(Ctor); }
