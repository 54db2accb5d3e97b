#include "EngineScriptingAPI/IMGUI/GUI.h"

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

VU2RID_DESCRIBE(ZuvevEngine::GUI::WindowFunction) { c.NestedIn<ZuvevEngine::GUI>(); }
VU2RID_DESCRIBE(ZuvevEngine::GUI)
{
    VU2RID_STATIC_FIELD(s_BoxHint);
    c.template StaticField<&Self::currentSkin>("currentSkin", kVu2RidFieldPrivate);
    VU2RID_METHOD(set_changed);
    VU2RID_METHOD(set_enabled);
    VU2RID_METHOD(set_contentColor);
    c.Method<static_cast<void (*)(Rect, System::String*, GUIStyle*)>(&Self::Label)>("Label");
    c.Method<static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Label)>("Label");
    VU2RID_METHOD(DoLabel);
    VU2RID_METHOD(Box);
    VU2RID_METHOD(get_skin);
    VU2RID_METHOD(set_skin);
    VU2RID_METHOD(DoSetSkin);
    c.Method<static_cast<bool (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Button)>("Button");
    c.Method<static_cast<bool (*)(Rect, System::String*)>(&Self::Button)>("Button");
    VU2RID_METHOD(DoButton);
    VU2RID_METHOD(Window);
    VU2RID_METHOD(DoWindow);
    VU2RID_METHOD(CallWindowDelegate).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(get_usePageScrollbars);
    VU2RID_METHOD(InternalRepaintEditorWindow);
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
    GUISkin* GUI::currentSkin = nullptr;

    GUISkin* GUI::get_skin()
    {
        GUIUtility::CheckOnGUI();
        return currentSkin;
    }

    void GUI::set_skin(GUISkin* value)
    {
        GUIUtility::CheckOnGUI();
        DoSetSkin(value);
    }

    void GUI::DoSetSkin(GUISkin* newSkin)
    {
        if (!ObjectRef<GUISkin>(newSkin))
            newSkin = GUIUtility::GetDefaultSkin();
        currentSkin = newSkin;
        if (newSkin != nullptr)
            newSkin->MakeCurrent();
    }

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

    bool GUI::Button(Rect position, System::String* text)
    {
        GUISkin* skin = get_skin();
        if (skin == nullptr)
            Vu2Rid::RaiseNullReference();
        return DoButton(position, GUIContent::Temp(text), NativeOf(skin->get_button()));
    }

    bool GUI::DoButton(Rect position, GUIContent* content, void* style)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(const Rectf*, ScriptingObjectPtr, void*),
                                   "ZuvevEngine.GUI::INTERNAL_CALL_DoButton(ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.IntPtr)")(
            reinterpret_cast<const Rectf*>(&position), Detail::Handle(content), style);
    }

    Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        return DoWindow(id, clientRect, func, title, style, get_skin(), true);
    }

    Rect GUI::DoWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style, GUISkin* skin,
                       bool forceRectOnLayout)
    {
        Rect result;
        ZUVEV_INTERNAL_CALL(void (*)(int, const Rectf*, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, bool, Rectf*),
                            "ZuvevEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,ZuvevEngine.Rect&,ZuvevEngine.GUI/WindowFunction,"
                            "ZuvevEngine.GUIContent,ZuvevEngine.GUIStyle,ZuvevEngine.GUISkin,System.Boolean,ZuvevEngine.Rect&)")(
            id, reinterpret_cast<const Rectf*>(&clientRect), Detail::Handle(func), Detail::Handle(title), Detail::Handle(style),
            Detail::Handle(skin), forceRectOnLayout, reinterpret_cast<Rectf*>(&result));
        return result;
    }

    void GUI::CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* skin, int32_t forceRect, float width, float height, GUIStyle* style)
    {
        // The window's own layout (its cache selected, begun on a layout event
        // at the forced size, laid out after the function) joins here with
        // the layout engine.
        (void)forceRect;
        (void)width;
        (void)height;
        (void)style;
        GUISkin* callerSkin = currentSkin;
        DoSetSkin(skin);
        if (func == nullptr)
            Vu2Rid::RaiseNullReference();
        func->Invoke(id);
        DoSetSkin(callerSkin);
    }

    bool GUI::get_usePageScrollbars() { return ZUVEV_INTERNAL_CALL(bool (*)(), "ZuvevEngine.GUI::get_usePageScrollbars()")(); }

    void GUI::InternalRepaintEditorWindow() { ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.GUI::InternalRepaintEditorWindow()")(); }
}
