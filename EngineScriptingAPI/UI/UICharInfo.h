#pragma once
// ZuvevEngine.UICharInfo: the text generator's layout of one character,
// handed back to scripts for caret placement and selection.

#include "EngineScriptingAPI/Math/Vector2.h"

namespace ZuvevEngine
{
    struct UICharInfo
    {
        VU2RID_STRUCT(UICharInfo);
        // The caret position in front of the character, in the generator's pixels.
        Vector2 cursorPosition;
        // The character's advance.
        float characterWidth;
    };
}
