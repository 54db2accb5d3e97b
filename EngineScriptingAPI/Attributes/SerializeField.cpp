#include "EngineScriptingAPI/Attributes/SerializeField.h"

#include <string>

#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"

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
