#include "EngineScriptingAPI/UI/Canvas.h"

VU2RID_DESCRIBE(ZuvevEngine::Canvas) {}
VU2RID_DESCRIBE(ZuvevEngine::CanvasGroup) {}
VU2RID_DESCRIBE(ZuvevEngine::CanvasRenderer) {}

namespace ZuvevEngine
{
    void RegisterCanvasClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<Canvas>(image, nameSpace, "Canvas");
        Vu2Rid::RegisterClass<CanvasGroup>(image, nameSpace, "CanvasGroup");
        Vu2Rid::RegisterClass<CanvasRenderer>(image, nameSpace, "CanvasRenderer");
    }
}
