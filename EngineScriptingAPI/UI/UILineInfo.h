#pragma once
// ZuvevEngine.UILineInfo: the text generator's layout of one line.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace ZuvevEngine
{
    struct UILineInfo
    {
        VU2RID_STRUCT(UILineInfo);
        // The index of the line's first character.
        int32_t startCharacterIndex;
        // In pixels.
        int32_t height;
        // The y of the line's top edge.
        float top;
    };
}
