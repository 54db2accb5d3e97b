// ZuvevEngine.GUILayer: the hit test of the camera's legacy GUI elements.
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

static ScriptingObjectPtr GUILayer_CUSTOM_INTERNAL_CALL_HitTest(ReadOnlyScriptingObjectOfType<GUILayer> self, const Vector3f* screenPosition)
{
    return Scripting::ScriptingWrapperFor(self->HitTest(Vector2f(screenPosition->x, screenPosition->y)));
}

ZUVEV_BINDING(ZuvevEngine_GUILayer_INTERNAL_CALL_HitTest, "ZuvevEngine.GUILayer::INTERNAL_CALL_HitTest", &GUILayer_CUSTOM_INTERNAL_CALL_HitTest)
