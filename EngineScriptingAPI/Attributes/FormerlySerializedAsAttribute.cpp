#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"

VU2RID_DESCRIBE(ZuvevEngine::Serialization::FormerlySerializedAsAttribute)
{
    VU2RID_PRIVATE_FIELD(m_oldName);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_oldName);
    c.AttributeUsage(Vu2Rid::kAttributeTargetField, true, false);
}
