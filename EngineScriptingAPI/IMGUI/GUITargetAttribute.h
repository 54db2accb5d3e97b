#pragma once
// ZuvevEngine.GUITargetAttribute: on a script's OnGUI, the displays it draws
// on (bit n: display n); without it, display 0 only.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"

namespace ZuvevEngine
{
    class GUITargetAttribute : public System::Attribute
    {
        VU2RID_CLASS(GUITargetAttribute, System::Attribute)
    public:
        void Ctor();
        void Ctor(int32_t displayIndex);
        void Ctor(int32_t displayIndex, int32_t displayIndex1);

        // The mask of the attribute on the instance method of that name
        // (public or not, inherited attributes included); -1 without one.
        static int32_t GetGUITargetAttrValue(System::Type* klass, System::String* methodName);

        int32_t displayMask;
    };
}
