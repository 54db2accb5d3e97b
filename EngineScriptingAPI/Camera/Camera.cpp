#include "EngineScriptingAPI/Camera/Camera.h"

VU2RID_DESCRIBE(ZuvevEngine::Camera) {}

namespace ZuvevEngine
{
    void RegisterCameraClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<Camera>(image, nameSpace, "Camera");
    }
}
