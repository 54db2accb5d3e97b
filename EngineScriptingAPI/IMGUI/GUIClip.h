#pragma once
// ZuvevEngine.GUIClip: pushes and pops a clip rectangle of the current GUI
// state (groups and scroll views sit on it).

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class GUIClip : public System::Object
    {
        VU2RID_CLASS(GUIClip, System::Object)
    public:
        static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset);
        static void Pop();
    };
}
