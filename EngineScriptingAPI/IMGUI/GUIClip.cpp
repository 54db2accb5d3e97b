#include "EngineScriptingAPI/IMGUI/GUIClip.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

VU2RID_DESCRIBE(ZuvevEngine::GUIClip)
{
    VU2RID_METHOD(Push);
    VU2RID_METHOD(Pop);
}

namespace ZuvevEngine
{
    void GUIClip::Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
    {
        ZUVEV_INTERNAL_CALL(void (*)(const Rectf*, const Vector2fIcall*, const Vector2fIcall*, bool),
                            "ZuvevEngine.GUIClip::INTERNAL_CALL_Push(ZuvevEngine.Rect&,ZuvevEngine.Vector2&,ZuvevEngine.Vector2&,System.Boolean)")(
            reinterpret_cast<const Rectf*>(&screenRect), reinterpret_cast<const Vector2fIcall*>(&scrollOffset),
            reinterpret_cast<const Vector2fIcall*>(&renderOffset), resetOffset);
    }

    void GUIClip::Pop() { ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.GUIClip::Pop()")(); }
}
