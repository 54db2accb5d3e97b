#pragma once
// Registers the attribute classes, AttributeHelperEngine, GenericStack and
// NetFxCoreExtensions with the engine assembly's image.

#include "Platform/ManagedRuntime/Vu2Rid.h"

namespace ZuvevEngine
{
    void RegisterAttributeClasses(Vu2RidImage* image, const char* nameSpace);
}
