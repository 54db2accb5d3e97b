#include "EngineScriptingAPI/UI/UICharInfo.h"

VU2RID_DESCRIBE(ZuvevEngine::UICharInfo)
{
    VU2RID_FIELD(cursorPosition);
    VU2RID_FIELD(characterWidth);
}
