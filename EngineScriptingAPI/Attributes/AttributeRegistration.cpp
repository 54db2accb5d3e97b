#include "EngineScriptingAPI/Attributes/AttributeRegistration.h"

#include "EngineScriptingAPI/Attributes/AttributeHelperEngine.h"
#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/DefaultValueAttribute.h"
#include "EngineScriptingAPI/Attributes/GenericStack.h"
#include "EngineScriptingAPI/Attributes/NetFxCoreExtensions.h"
#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"

namespace ZuvevEngine
{
    void RegisterAttributeClasses(Vu2RidImage* image, const char* nameSpace)
    {
        RegisterComponentAttributes(image, nameSpace);
        RegisterPropertyAttributes(image, nameSpace);
        RegisterSerializationAttributes(image, nameSpace);
        RegisterDocumentationAttributes(image, nameSpace);
        RegisterNativeCodeAttributes(image, nameSpace);
        Vu2Rid::RegisterClass<AttributeHelperEngine>(image, nameSpace, "AttributeHelperEngine");
        Vu2Rid::RegisterClass<GenericStack>(image, nameSpace, "GenericStack");
        Vu2Rid::RegisterClass<NetFxCoreExtensions>(image, nameSpace, "NetFxCoreExtensions");
    }
}
