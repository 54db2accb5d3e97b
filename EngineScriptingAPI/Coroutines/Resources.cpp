#include "EngineScriptingAPI/Coroutines/Resources.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::Resources)
{
    c.Method<static_cast<ZuvevEngine::Object* (*)(System::String*)>(&Self::Load)>("Load");
    c.Method<static_cast<ZuvevEngine::Object* (*)(System::String*, System::Type*)>(&Self::Load)>("Load");
}

namespace ZuvevEngine
{
    ZuvevEngine::Object* Resources::Load(System::String* path) { return Load(path, Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<ZuvevEngine::Object>())); }
    ZuvevEngine::Object* Resources::Load(System::String* path, System::Type* type)
    {
        return Detail::Wrapper<ZuvevEngine::Object>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ICallString, ScriptingObjectPtr),
                                                           "ZuvevEngine.Resources::Load(System.String,System.Type)")(Detail::Text(path),
                                                                                                                     Detail::Handle(type)));
    }
}
