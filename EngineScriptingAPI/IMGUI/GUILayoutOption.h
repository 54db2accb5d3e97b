#pragma once
// ZuvevEngine.GUILayoutOption: one size setting a laid-out control's call
// gives on top of its style (GUILayout.Width, GUILayout.Height). The value is
// boxed: a float for the size kinds, an int for the stretch kinds and spacing;
// any other box raises the invalid-cast error where the option is applied.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class GUILayoutOption : public System::Object
    {
        VU2RID_CLASS(GUILayoutOption, System::Object)
    public:
        enum Type : int32_t
        {
            fixedWidth = 0,
            fixedHeight = 1,
            minWidth = 2,
            maxWidth = 3,
            minHeight = 4,
            maxHeight = 5,
            stretchWidth = 6,
            stretchHeight = 7,
            // 8 to 12: kinds nothing makes or reads
            spacing = 13,
        };

        void Ctor(int32_t kind, System::Object* boxed)
        {
            type = kind;
            value = boxed;
        }

        float FloatValue() const;
        int32_t IntValue() const;

        int32_t type;
        System::Object* value;
    };
}
