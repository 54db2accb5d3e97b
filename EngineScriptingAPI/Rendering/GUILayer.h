#pragma once
// ZuvevEngine.GUILayer: the script wrapper of a camera's GUI layer.

#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class GUILayer : public Behaviour
    {
        VU2RID_CLASS(GUILayer, Behaviour)
    public:
        // The GUI element under the screen position (pixels; z is not used),
        // or null. The element classes are not part of the engine, so the
        // element comes as the behaviour it is.
        Behaviour* HitTest(Vector3 screenPosition);
    };
}
