#include "EngineScriptingAPI/IMGUI/ScrollViewState.h"

VU2RID_DESCRIBE(ZuvevEngine::ScrollViewState)
{
    VU2RID_FIELD(position);
    VU2RID_FIELD(visibleRect);
    VU2RID_FIELD(viewRect);
    VU2RID_FIELD(scrollPosition);
    VU2RID_FIELD(applyPending);
}
