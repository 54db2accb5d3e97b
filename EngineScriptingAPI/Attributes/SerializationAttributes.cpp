#include "EngineScriptingAPI/Attributes/SerializationAttributes.h"

#include <string>

namespace ZuvevEngine
{
    void RegisterSerializationAttributes(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<SerializeField>(image, nameSpace, "SerializeField");
        Vu2Rid::RegisterClass<SerializePrivateVariables>(image, nameSpace, "SerializePrivateVariables");
        Vu2Rid::RegisterClass<SharedBetweenAnimatorsAttribute>(image, nameSpace, "SharedBetweenAnimatorsAttribute");
        const std::string serialization = std::string(nameSpace) + ".Serialization";
        Vu2Rid::RegisterClass<Serialization::FormerlySerializedAsAttribute>(image, serialization.c_str(), "FormerlySerializedAsAttribute");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::SerializeField) {}
VU2RID_DESCRIBE(ZuvevEngine::SerializePrivateVariables) {}
VU2RID_DESCRIBE(ZuvevEngine::SharedBetweenAnimatorsAttribute) {}
VU2RID_DESCRIBE(ZuvevEngine::Serialization::FormerlySerializedAsAttribute)
{
    VU2RID_PRIVATE_FIELD(m_oldName);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_oldName);
    c.AttributeUsage(Vu2Rid::kAttributeTargetField, true, false);
}
