#pragma once
// Makes registered enums nested types of the class that declares them
// ("GridLayoutGroup/Corner"), so that two components' enums of one name
// (an Axis of the grid and of a slider) do not meet in the namespace.
// Call after both the enums and the outer class are registered.

#include <initializer_list>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine::UI
{
    template<class Outer>
    void NestIn(std::initializer_list<Vu2RidClass*> enums)
    {
        for (Vu2RidClass* klass : enums)
            if (klass != nullptr)
                klass->declaringType = Vu2Rid::ClassOf<Outer>();
    }
}
