#pragma once
// ZuvevEngine.Camera: the script wrapper of a camera component.

#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class Camera : public Behaviour
    {
        VU2RID_CLASS(Camera, Behaviour)
    };

    // Registers the camera classes with the engine assembly's image.
    void RegisterCameraClasses(Vu2RidImage* image, const char* nameSpace);
}
