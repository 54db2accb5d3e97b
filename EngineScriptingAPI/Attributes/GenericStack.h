#pragma once
// ZuvevEngine.GenericStack: an untyped last-in first-out collection, the
// runtime's stack of objects under the engine assembly's own name.

#include "Platform/ManagedRuntime/Vu2RidStack.h"

namespace ZuvevEngine
{
    class GenericStack : public System::Collections::Stack
    {
        VU2RID_CLASS(GenericStack, System::Collections::Stack)
    };
}
