#include "EngineScriptingAPI/ZuvevString.h"

VU2RID_DESCRIBE(ZuvevEngine::ZuvevString)
{
    c.Method<static_cast<System::String* (*)(System::String*, Vu2Rid::ArrayOf<System::Object*>)>(&Self::Format)>("Format");
}

namespace ZuvevEngine
{
    System::String* ZuvevString::Format(System::String* format, Vu2Rid::ArrayOf<System::Object*> args)
    {
        return System::String::Format(format, args);
    }
}
