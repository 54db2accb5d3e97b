#include "EngineScriptingAPI/IMGUI/GUI.h"

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

VU2RID_DESCRIBE(ZuvevEngine::GUI)
{
    VU2RID_STATIC_FIELD(s_BoxHint);
    VU2RID_METHOD(set_changed);
    VU2RID_METHOD(set_enabled);
    VU2RID_METHOD(set_contentColor);
    c.Method<static_cast<void (*)(Rect, System::String*, GUIStyle*)>(&Self::Label)>("Label");
    c.Method<static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Label)>("Label");
    VU2RID_METHOD(DoLabel);
    VU2RID_METHOD(Box);
    VU2RID_METHOD(Button);
    VU2RID_METHOD(DoButton);
}

namespace ZuvevEngine
{
    namespace
    {
        void* NativeOf(GUIStyle* style)
        {
            if (style == nullptr)
                Vu2Rid::RaiseNullReference();
            return style->m_NativePtr;
        }
    }

    int32_t GUI::s_BoxHint = 0;

    void GUI::set_changed(bool value) { ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.GUI::set_changed(System.Boolean)")(value); }
    void GUI::set_enabled(bool value) { ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.GUI::set_enabled(System.Boolean)")(value); }

    void GUI::set_contentColor(Color value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(const ColorRGBAf*), "ZuvevEngine.GUI::INTERNAL_set_contentColor(ZuvevEngine.Color&)")(
            reinterpret_cast<const ColorRGBAf*>(&value));
    }

    void GUI::Label(Rect position, System::String* text, GUIStyle* style) { Label(position, GUIContent::Temp(text), style); }

    void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        DoLabel(position, content, NativeOf(style));
    }

    void GUI::DoLabel(Rect position, GUIContent* content, void* style)
    {
        ZUVEV_INTERNAL_CALL(void (*)(const Rectf*, ScriptingObjectPtr, void*),
                            "ZuvevEngine.GUI::INTERNAL_CALL_DoLabel(ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.IntPtr)")(
            reinterpret_cast<const Rectf*>(&position), Detail::Handle(content), style);
    }

    int32_t GUI::get_boxHint()
    {
        if (s_BoxHint == 0)
            s_BoxHint = Vu2Rid::NewString("Box")->GetHashCode();
        return s_BoxHint;
    }

    void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        const int32_t id = GUIUtility::GetControlID(get_boxHint(), FocusType::Passive);
        if (Event::get_current()->get_type() == EventType::Repaint)
        {
            if (style == nullptr)
                Vu2Rid::RaiseNullReference();
            style->Draw(position, content, id);
        }
    }

    bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        return DoButton(position, content, NativeOf(style));
    }

    bool GUI::DoButton(Rect position, GUIContent* content, void* style)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(const Rectf*, ScriptingObjectPtr, void*),
                                   "ZuvevEngine.GUI::INTERNAL_CALL_DoButton(ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.IntPtr)")(
            reinterpret_cast<const Rectf*>(&position), Detail::Handle(content), style);
    }
}
