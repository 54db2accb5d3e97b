#include "UIFramework/Utility/UtilityRegistration.h"

#include "UIFramework/Utility/IndexedSet.h"
#include "UIFramework/Utility/ListPool.h"
#include "UIFramework/Utility/ObjectPool.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        Vu2RidClass* s_ObjectPoolDefinition = nullptr;
        Vu2RidClass* s_ListPoolDefinition = nullptr;
        Vu2RidClass* s_IndexedSetDefinition = nullptr;
    }

    namespace Detail
    {
        Vu2RidClass* ObjectPoolDefinition() { return s_ObjectPoolDefinition; }
        Vu2RidClass* ListPoolDefinition() { return s_ListPoolDefinition; }
        Vu2RidClass* IndexedSetDefinition() { return s_IndexedSetDefinition; }
    }

    void RegisterUtilityClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2RidClass* object = Vu2Rid::ClassOf<System::Object>();
        s_ObjectPoolDefinition = Vu2Rid::RegisterGenericDefinition(image, nameSpace, "ObjectPool`1", object);
        s_ListPoolDefinition = Vu2Rid::RegisterGenericDefinition(image, nameSpace, "ListPool`1", object);
        s_IndexedSetDefinition = Vu2Rid::RegisterGenericDefinition(image, nameSpace, "IndexedSet`1", object);
    }
}
