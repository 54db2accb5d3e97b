#include "EngineScriptingAPI/Networking/RPC.h"

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"

VU2RID_DESCRIBE(ZuvevEngine::RPC)
{
    c.AttributeUsage(Vu2Rid::kAttributeTargetMethod, true, true);
    c.Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
}
