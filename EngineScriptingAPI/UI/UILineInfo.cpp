#include "EngineScriptingAPI/UI/UILineInfo.h"

VU2RID_DESCRIBE(ZuvevEngine::UILineInfo)
{
    VU2RID_FIELD(startCharacterIndex);
    VU2RID_FIELD(height);
    VU2RID_FIELD(top);
}
