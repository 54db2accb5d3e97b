#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"

namespace ZuvevEngine
{
    void RequireComponent::Ctor(System::Type* requiredComponent) { firstType = requiredComponent; }

    void RequireComponent::Ctor(System::Type* requiredComponent, System::Type* requiredComponent2)
    {
        firstType = requiredComponent;
        secondType = requiredComponent2;
    }

    void RequireComponent::Ctor(System::Type* requiredComponent, System::Type* requiredComponent2, System::Type* requiredComponent3)
    {
        firstType = requiredComponent;
        secondType = requiredComponent2;
        thirdType = requiredComponent3;
    }

    void AddComponentMenu::Ctor(System::String* path) { Ctor(path, 0); }

    void AddComponentMenu::Ctor(System::String* path, int32_t order)
    {
        menuPath = path;
        menuOrder = order;
    }

    void RegisterComponentAttributes(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<RequireComponent>(image, nameSpace, "RequireComponent");
        Vu2Rid::RegisterClass<DisallowMultipleComponent>(image, nameSpace, "DisallowMultipleComponent");
        Vu2Rid::RegisterClass<AddComponentMenu>(image, nameSpace, "AddComponentMenu");
        Vu2Rid::RegisterClass<ExecuteInEditMode>(image, nameSpace, "ExecuteInEditMode");
        Vu2Rid::RegisterClass<SelectionBaseAttribute>(image, nameSpace, "SelectionBaseAttribute");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::RequireComponent)
{
    VU2RID_FIELD(firstType);
    VU2RID_FIELD(secondType);
    VU2RID_FIELD(thirdType);
    c.Constructor<static_cast<void (Self::*)(System::Type*)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::Type*, System::Type*)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::Type*, System::Type*, System::Type*)>(&Self::Ctor)>();
    c.AttributeUsage(Vu2Rid::kAttributeTargetClass, true, true);
}
VU2RID_DESCRIBE(ZuvevEngine::DisallowMultipleComponent) { c.AttributeUsage(Vu2Rid::kAttributeTargetClass, false, false); }
VU2RID_DESCRIBE(ZuvevEngine::AddComponentMenu)
{
    VU2RID_FIELD(menuPath);
    VU2RID_FIELD(menuOrder);
    c.Constructor<static_cast<void (Self::*)(System::String*)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::String*, int32_t)>(&Self::Ctor)>();
}
VU2RID_DESCRIBE(ZuvevEngine::ExecuteInEditMode) {}
VU2RID_DESCRIBE(ZuvevEngine::SelectionBaseAttribute) {}
