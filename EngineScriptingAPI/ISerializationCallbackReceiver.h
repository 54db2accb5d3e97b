#pragma once
// ZuvevEngine.ISerializationCallbackReceiver: the field serializer calls
// OnBeforeSerialize before it writes an object of a class implementing it,
// and OnAfterDeserialize once all the object's fields (nested ones
// included) are read. Both run wherever the serializer runs: the main
// thread or the loading thread.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class ISerializationCallbackReceiver : public System::Object
    {
        VU2RID_CLASS(ISerializationCallbackReceiver, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void()> OnBeforeSerialize{"OnBeforeSerialize", 0};
        static constexpr Vu2Rid::InterfaceMethod<void()> OnAfterDeserialize{"OnAfterDeserialize", 1};
    };
}
