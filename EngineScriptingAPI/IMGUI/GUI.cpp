#include "EngineScriptingAPI/IMGUI/GUI.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Math/Color.h"

VU2RID_DESCRIBE(ZuvevEngine::GUI)
{
    VU2RID_METHOD(set_changed);
    VU2RID_METHOD(set_enabled);
    VU2RID_METHOD(set_contentColor);
}

namespace ZuvevEngine
{
    void GUI::set_changed(bool value) { ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.GUI::set_changed(System.Boolean)")(value); }
    void GUI::set_enabled(bool value) { ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.GUI::set_enabled(System.Boolean)")(value); }

    void GUI::set_contentColor(Color value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(const ColorRGBAf*), "ZuvevEngine.GUI::INTERNAL_set_contentColor(ZuvevEngine.Color&)")(
            reinterpret_cast<const ColorRGBAf*>(&value));
    }
}
