#include "EngineScriptingAPI/IMGUI/GUIStyle.h"

#include <cmath>

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/IMGUI/TextEditor.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "EngineScriptingAPI/Time.h"
#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

class GUIStyle;
struct GUIStyleState;
// The engine's argument records, the same fields as the script-side ones.
struct GUIStyleDrawArguments;
struct GUIStyleDrawWithTextSelectionArguments;

VU2RID_DESCRIBE(ZuvevEngine::GUIContent)
{
    VU2RID_FIELD(m_Text);
    VU2RID_FIELD(m_Image);
    VU2RID_FIELD(m_Tooltip);
    VU2RID_STATIC_FIELD(none);
    VU2RID_STATIC_FIELD(tempText);
    VU2RID_STATIC_FIELD(tempImage);
    VU2RID_STATIC_FIELD(tempTextImage);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::String*)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(GUIContent*)>(&Self::Ctor)>();
    VU2RID_METHOD(get_text);
    VU2RID_METHOD(set_text);
    VU2RID_METHOD(get_image);
    VU2RID_METHOD(set_image);
    VU2RID_METHOD(get_tooltip);
    VU2RID_METHOD(set_tooltip);
    c.Method<static_cast<GUIContent* (*)(System::String*)>(&Self::Temp)>("Temp");
    c.Method<static_cast<GUIContent* (*)(Texture*)>(&Self::Temp)>("Temp");
    VU2RID_METHOD(ClearStaticCache);
}

VU2RID_DESCRIBE(ZuvevEngine::GUIStyleState)
{
    VU2RID_FIELD(m_NativePtr);
    VU2RID_FIELD(m_OwnerStyle);
    VU2RID_FIELD(m_CachedBackground);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(GUIStyle*, void*)>(&Self::Ctor)>();
    VU2RID_VIRTUAL(Finalize);
    VU2RID_METHOD(GetGUIStyleState);
    VU2RID_METHOD(ProduceGUIStyleStateFromDeserialization);
    VU2RID_METHOD(set_background);
    VU2RID_METHOD(set_textColor);
}

VU2RID_DESCRIBE(ZuvevEngine::Internal_DrawArguments)
{
    VU2RID_FIELD(nativeStyle);
    VU2RID_FIELD(position);
    VU2RID_FIELD(hover);
    VU2RID_FIELD(active);
    VU2RID_FIELD(on);
    VU2RID_FIELD(keyboardFocus);
}

VU2RID_DESCRIBE(ZuvevEngine::Internal_DrawWithTextSelectionArguments)
{
    VU2RID_FIELD(nativeStyle);
    VU2RID_FIELD(position);
    VU2RID_FIELD(firstSelected);
    VU2RID_FIELD(lastSelected);
    VU2RID_FIELD(cursorColor);
    VU2RID_FIELD(selectionColor);
    VU2RID_FIELD(hover);
    VU2RID_FIELD(active);
    VU2RID_FIELD(on);
    VU2RID_FIELD(keyboardFocus);
    VU2RID_FIELD(selectionAsComposition);
}

VU2RID_DESCRIBE(ZuvevEngine::GUIStyle)
{
    VU2RID_FIELD(m_NativePtr);
    VU2RID_FIELD(m_Normal);
    VU2RID_FIELD(m_Hover);
    VU2RID_FIELD(m_Active);
    VU2RID_FIELD(m_Focused);
    VU2RID_FIELD(m_OnNormal);
    VU2RID_FIELD(m_OnHover);
    VU2RID_FIELD(m_OnActive);
    VU2RID_FIELD(m_OnFocused);
    VU2RID_FIELD(m_Border);
    VU2RID_FIELD(m_Padding);
    VU2RID_FIELD(m_Margin);
    VU2RID_FIELD(m_Overflow);
    VU2RID_FIELD(m_CachedFont);
    VU2RID_STATIC_FIELD(s_None);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(GUIStyle*)>(&Self::Ctor)>();
    VU2RID_VIRTUAL(Finalize);
    VU2RID_VIRTUAL(ToString);
    VU2RID_METHOD(get_none);
    VU2RID_METHOD(SetDefaultFont);
    VU2RID_PRIVATE_METHOD(InternalOnAfterDeserialize);
    VU2RID_METHOD(get_name);
    VU2RID_METHOD(set_name);
    VU2RID_METHOD(get_normal);
    VU2RID_METHOD(set_normal);
    VU2RID_METHOD(get_hover);
    VU2RID_METHOD(set_hover);
    VU2RID_METHOD(get_active);
    VU2RID_METHOD(set_active);
    VU2RID_METHOD(get_focused);
    VU2RID_METHOD(set_focused);
    VU2RID_METHOD(get_onNormal);
    VU2RID_METHOD(set_onNormal);
    VU2RID_METHOD(get_onHover);
    VU2RID_METHOD(set_onHover);
    VU2RID_METHOD(get_onActive);
    VU2RID_METHOD(set_onActive);
    VU2RID_METHOD(get_onFocused);
    VU2RID_METHOD(set_onFocused);
    VU2RID_METHOD(get_border);
    VU2RID_METHOD(set_border);
    VU2RID_METHOD(get_margin);
    VU2RID_METHOD(set_margin);
    VU2RID_METHOD(get_padding);
    VU2RID_METHOD(set_padding);
    VU2RID_METHOD(get_overflow);
    VU2RID_METHOD(set_overflow);
    VU2RID_METHOD(get_imagePosition);
    VU2RID_METHOD(set_imagePosition);
    VU2RID_METHOD(get_alignment);
    VU2RID_METHOD(set_alignment);
    VU2RID_METHOD(get_wordWrap);
    VU2RID_METHOD(set_wordWrap);
    VU2RID_METHOD(get_clipping);
    VU2RID_METHOD(set_clipping);
    VU2RID_METHOD(get_contentOffset);
    VU2RID_METHOD(set_contentOffset);
    VU2RID_METHOD(get_fixedWidth);
    VU2RID_METHOD(set_fixedWidth);
    VU2RID_METHOD(get_fixedHeight);
    VU2RID_METHOD(set_fixedHeight);
    VU2RID_METHOD(get_stretchWidth);
    VU2RID_METHOD(set_stretchWidth);
    VU2RID_METHOD(get_stretchHeight);
    VU2RID_METHOD(set_stretchHeight);
    VU2RID_METHOD(get_font);
    VU2RID_METHOD(set_font);
    VU2RID_METHOD(get_fontSize);
    VU2RID_METHOD(set_fontSize);
    VU2RID_METHOD(get_fontStyle);
    VU2RID_METHOD(set_fontStyle);
    VU2RID_METHOD(get_richText);
    VU2RID_METHOD(set_richText);
    VU2RID_METHOD(Internal_DrawPrefixLabel);
    VU2RID_METHOD(DrawCursor);
    c.Method<static_cast<void (ZuvevEngine::GUIStyle::*)(ZuvevEngine::Rect, ZuvevEngine::GUIContent*, int32_t, int32_t, int32_t)>(
        &Self::DrawWithTextSelection)>("DrawWithTextSelection");
    c.Method<static_cast<void (ZuvevEngine::GUIStyle::*)(ZuvevEngine::Rect, ZuvevEngine::GUIContent*, int32_t, int32_t, int32_t, bool)>(
        &Self::DrawWithTextSelection)>("DrawWithTextSelection");
    VU2RID_METHOD(op_Implicit);
    VU2RID_METHOD(get_lineHeight);
    VU2RID_METHOD(get_isHeightDependantOnWidth);
    VU2RID_METHOD(CalcSize);
    VU2RID_METHOD(CalcSizeWithConstraints);
    VU2RID_METHOD(CalcHeight);
    VU2RID_METHOD(CalcScreenSize);
    VU2RID_METHOD(GetCursorPixelPosition);
    VU2RID_METHOD(GetCursorStringIndex);
    VU2RID_METHOD(GetNumCharactersThatFitWithinWidth);
}

namespace ZuvevEngine
{
    using Detail::Handle;

    namespace
    {
        typedef ScriptingObjectWithIntPtrField<::GUIStyle> StyleArgument;
        typedef ScriptingObjectWithIntPtrField<::GUIStyleState> StateArgument;
        StyleArgument StyleArg(System::Object* object) { return StyleArgument(Handle(object)); }
        StateArgument StateArg(System::Object* object) { return StateArgument(Handle(object)); }
        const Rectf* Native(const Rect& rect) { return reinterpret_cast<const Rectf*>(&rect); }
        Vector2 Managed(const Vector2fIcall& value) { return Vector2(value.x, value.y); }

        auto StyleCleanupCall() { return ZUVEV_INTERNAL_CALL(void (*)(StyleArgument), "ZuvevEngine.GUIStyle::Cleanup()"); }
        auto StateCleanupCall() { return ZUVEV_INTERNAL_CALL(void (*)(StateArgument), "ZuvevEngine.GUIStyleState::Cleanup()"); }

        GUIContent* MakeContent()
        {
            GUIContent* content = Vu2Rid::New<GUIContent>();
            return content;
        }
    }

    // ------------------------------------------------------------ GUIContent

    GUIContent* GUIContent::none = nullptr;
    GUIContent* GUIContent::tempText = nullptr;
    GUIContent* GUIContent::tempImage = nullptr;
    GUIContent* GUIContent::tempTextImage = nullptr;

    void GUIContent::Ctor()
    {
        m_Text = Vu2Rid::NewString("");
        m_Tooltip = Vu2Rid::NewString("");
    }

    void GUIContent::Ctor(System::String* text)
    {
        m_Text = text;
        m_Tooltip = Vu2Rid::NewString("");
    }

    void GUIContent::Ctor(GUIContent* source)
    {
        if (source == nullptr)
            Vu2Rid::RaiseNullReference();
        m_Text = source->m_Text;
        m_Image = source->m_Image;
        m_Tooltip = source->m_Tooltip;
    }

    void GUIContent::Cctor()
    {
        if (none != nullptr)
            return;
        tempText = MakeContent();
        tempImage = MakeContent();
        tempTextImage = MakeContent();
        none = Vu2Rid::New<GUIContent>(Vu2Rid::NewString(""));
    }

    GUIContent* GUIContent::Temp(System::String* text)
    {
        Cctor();
        tempText->m_Text = text;
        tempText->m_Tooltip = Vu2Rid::NewString("");
        return tempText;
    }

    GUIContent* GUIContent::Temp(Texture* image)
    {
        Cctor();
        tempImage->m_Image = image;
        tempImage->m_Tooltip = Vu2Rid::NewString("");
        return tempImage;
    }

    void GUIContent::ClearStaticCache()
    {
        if (none == nullptr)
            return;
        tempText->m_Text = nullptr;
        tempText->m_Tooltip = Vu2Rid::NewString("");
        tempImage->m_Image = nullptr;
        tempImage->m_Tooltip = Vu2Rid::NewString("");
        tempTextImage->m_Text = nullptr;
        tempTextImage->m_Image = nullptr;
    }

    // ------------------------------------------------------------ GUIStyleState

    void GUIStyleState::Ctor()
    {
        ZUVEV_INTERNAL_CALL(void (*)(StateArgument), "ZuvevEngine.GUIStyleState::Init()")(StateArg(this));
        // Looked up here, so that the finalizer thread only reads the kept pointer.
        (void)StateCleanupCall();
    }

    void GUIStyleState::Ctor(GUIStyle* owner, void* nativePtr)
    {
        m_OwnerStyle = owner;
        m_NativePtr = nativePtr;
    }

    void GUIStyleState::Finalize()
    {
        // A style's state belongs to the style's record.
        if (m_OwnerStyle != nullptr)
        {
            System::Object::Finalize();
            return;
        }
        Detail::FinalizeAfterRelease(*this, [this] { StateCleanupCall()(StateArg(this)); });
    }

    GUIStyleState* GUIStyleState::GetGUIStyleState(GUIStyle* owner, void* nativePtr)
    {
        GUIStyleState* state = Vu2Rid::New<GUIStyleState>(owner, nativePtr);
        state->m_CachedBackground = Detail::Wrapper<Texture2D>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(StateArgument), "ZuvevEngine.GUIStyleState::GetBackgroundInternal()")(StateArg(state)));
        return state;
    }

    GUIStyleState* GUIStyleState::ProduceGUIStyleStateFromDeserialization(GUIStyle* owner, void* nativePtr)
    {
        GUIStyleState* state = Vu2Rid::New<GUIStyleState>(owner, nativePtr);
        state->m_CachedBackground = Detail::Wrapper<Texture2D>(ZUVEV_INTERNAL_CALL(
            ScriptingObjectPtr (*)(StateArgument), "ZuvevEngine.GUIStyleState::GetBackgroundInternalFromDeserialization()")(StateArg(state)));
        return state;
    }

    void GUIStyleState::set_background(Texture2D* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StateArgument, ScriptingObjectPtr),
                            "ZuvevEngine.GUIStyleState::SetBackgroundInternal(ZuvevEngine.Texture2D)")(StateArg(this), Handle(value));
        m_CachedBackground = value;
    }

    void GUIStyleState::set_textColor(Color value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StateArgument, const ColorRGBAf*),
                            "ZuvevEngine.GUIStyleState::INTERNAL_set_textColor(ZuvevEngine.Color&)")(StateArg(this),
                                                                                                    reinterpret_cast<const ColorRGBAf*>(&value));
    }

    // ------------------------------------------------------------ GUIStyle

    GUIStyle* GUIStyle::s_None = nullptr;

    void GUIStyle::Ctor()
    {
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument), "ZuvevEngine.GUIStyle::Init()")(StyleArg(this));
        (void)StyleCleanupCall();
    }

    void GUIStyle::Ctor(GUIStyle* other)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, StyleArgument), "ZuvevEngine.GUIStyle::InitCopy(ZuvevEngine.GUIStyle)")(StyleArg(this),
                                                                                                                               StyleArg(other));
        (void)StyleCleanupCall();
    }

    void GUIStyle::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { StyleCleanupCall()(StyleArg(this)); });
    }

    GUIStyle* GUIStyle::get_none()
    {
        if (s_None == nullptr)
            s_None = Vu2Rid::New<GUIStyle>();
        return s_None;
    }

    void GUIStyle::SetDefaultFont(Font* font)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectPtr), "ZuvevEngine.GUIStyle::SetDefaultFont(ZuvevEngine.Font)")(Handle(font));
    }

    void GUIStyle::InternalOnAfterDeserialize()
    {
        m_CachedFont = Detail::Wrapper<Font>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(StyleArgument), "ZuvevEngine.GUIStyle::GetFontInternalDuringLoadingThread()")(StyleArg(this)));
        for (int index = 0; index < 8; ++index)
        {
            void* state = ZUVEV_INTERNAL_CALL(void* (*)(StyleArgument, int), "ZuvevEngine.GUIStyle::GetStyleStatePtr(System.Int32)")(StyleArg(this), index);
            StateSlot(index) = GUIStyleState::ProduceGUIStyleStateFromDeserialization(this, state);
        }
    }

    System::String* GUIStyle::get_name()
    {
        return Detail::String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(StyleArgument), "ZuvevEngine.GUIStyle::get_name()")(StyleArg(this)));
    }

    void GUIStyle::set_name(System::String* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, ICallString), "ZuvevEngine.GUIStyle::set_name(System.String)")(StyleArg(this), Detail::Text(value));
    }

    GUIStyleState*& GUIStyle::StateSlot(int index)
    {
        GUIStyleState** slots[] = { &m_Normal, &m_Hover, &m_Active, &m_Focused, &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused };
        return *slots[index];
    }

    GUIStyleState* GUIStyle::State(int index)
    {
        GUIStyleState*& slot = StateSlot(index);
        if (slot == nullptr)
        {
            void* state = ZUVEV_INTERNAL_CALL(void* (*)(StyleArgument, int), "ZuvevEngine.GUIStyle::GetStyleStatePtr(System.Int32)")(StyleArg(this), index);
            slot = GUIStyleState::GetGUIStyleState(this, state);
        }
        return slot;
    }

    void GUIStyle::AssignState(int index, GUIStyleState* value)
    {
        if (value == nullptr)
            Vu2Rid::RaiseNullReference();
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, int, void*), "ZuvevEngine.GUIStyle::AssignStyleState(System.Int32,System.IntPtr)")(
            StyleArg(this), index, value->m_NativePtr);
    }

    RectOffset* GUIStyle::Offset(RectOffset*& cache, int index)
    {
        if (cache == nullptr)
        {
            void* offset = ZUVEV_INTERNAL_CALL(void* (*)(StyleArgument, int), "ZuvevEngine.GUIStyle::GetRectOffsetPtr(System.Int32)")(StyleArg(this), index);
            cache = Vu2Rid::New<RectOffset>(this, offset);
        }
        return cache;
    }

    void GUIStyle::AssignOffset(int index, RectOffset* value)
    {
        if (value == nullptr)
            Vu2Rid::RaiseNullReference();
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, int, void*), "ZuvevEngine.GUIStyle::AssignRectOffset(System.Int32,System.IntPtr)")(
            StyleArg(this), index, value->m_NativePtr);
    }

#define ZUVEV_GUISTYLE_VALUE(Type, CallType, name, managedType)                                                                              \
    Type GUIStyle::get_##name()                                                                                                              \
    {                                                                                                                                        \
        return static_cast<Type>(ZUVEV_INTERNAL_CALL(CallType (*)(StyleArgument), "ZuvevEngine.GUIStyle::get_" #name "()")(StyleArg(this))); \
    }                                                                                                                                        \
    void GUIStyle::set_##name(Type value)                                                                                                    \
    {                                                                                                                                        \
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, CallType), "ZuvevEngine.GUIStyle::set_" #name "(" managedType ")")(                   \
            StyleArg(this), static_cast<CallType>(value));                                                                                   \
    }
    ZUVEV_GUISTYLE_VALUE(ImagePosition, int, imagePosition, "ZuvevEngine.ImagePosition")
    ZUVEV_GUISTYLE_VALUE(int32_t, int, alignment, "ZuvevEngine.TextAnchor")
    ZUVEV_GUISTYLE_VALUE(bool, bool, wordWrap, "System.Boolean")
    ZUVEV_GUISTYLE_VALUE(TextClipping, int, clipping, "ZuvevEngine.TextClipping")
    ZUVEV_GUISTYLE_VALUE(float, float, fixedWidth, "System.Single")
    ZUVEV_GUISTYLE_VALUE(float, float, fixedHeight, "System.Single")
    ZUVEV_GUISTYLE_VALUE(bool, bool, stretchWidth, "System.Boolean")
    ZUVEV_GUISTYLE_VALUE(bool, bool, stretchHeight, "System.Boolean")
    ZUVEV_GUISTYLE_VALUE(int32_t, int, fontSize, "System.Int32")
    ZUVEV_GUISTYLE_VALUE(int32_t, int, fontStyle, "ZuvevEngine.FontStyle")
    ZUVEV_GUISTYLE_VALUE(bool, bool, richText, "System.Boolean")
#undef ZUVEV_GUISTYLE_VALUE

    Vector2 GUIStyle::get_contentOffset()
    {
        Vector2fIcall value{};
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, Vector2fIcall*), "ZuvevEngine.GUIStyle::INTERNAL_get_contentOffset(ZuvevEngine.Vector2&)")(
            StyleArg(this), &value);
        return Managed(value);
    }

    void GUIStyle::set_contentOffset(Vector2 value)
    {
        const Vector2fIcall native{ value.x, value.y };
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, const Vector2fIcall*), "ZuvevEngine.GUIStyle::INTERNAL_set_contentOffset(ZuvevEngine.Vector2&)")(
            StyleArg(this), &native);
    }

    Vector2 GUIStyle::get_clipOffset()
    {
        Vector2fIcall value{};
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, Vector2fIcall*),
                            "ZuvevEngine.GUIStyle::INTERNAL_get_Internal_clipOffset(ZuvevEngine.Vector2&)")(StyleArg(this), &value);
        return Managed(value);
    }

    void GUIStyle::set_clipOffset(Vector2 value)
    {
        const Vector2fIcall native{ value.x, value.y };
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, const Vector2fIcall*),
                            "ZuvevEngine.GUIStyle::INTERNAL_set_Internal_clipOffset(ZuvevEngine.Vector2&)")(StyleArg(this), &native);
    }

    Font* GUIStyle::get_font()
    {
        return Detail::Wrapper<Font>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(StyleArgument), "ZuvevEngine.GUIStyle::GetFontInternal()")(StyleArg(this)));
    }

    void GUIStyle::set_font(Font* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(StyleArgument, ScriptingObjectPtr), "ZuvevEngine.GUIStyle::SetFontInternal(ZuvevEngine.Font)")(StyleArg(this),
                                                                                                                                      Handle(value));
        m_CachedFont = value;
    }

    float GUIStyle::get_lineHeight()
    {
        const float height = ZUVEV_INTERNAL_CALL(float (*)(void*), "ZuvevEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)")(m_NativePtr);
        // Halves go to the even neighbour.
        return std::nearbyint(height);
    }

    bool GUIStyle::get_isHeightDependantOnWidth()
    {
        return get_fixedHeight() == 0.0F && get_wordWrap() && get_imagePosition() != ImagePosition::ImageOnly;
    }

    void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        GUIContent::Cctor();
        Internal_Draw(m_NativePtr, position, GUIContent::none, isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle::Draw(Rect position, System::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        Internal_Draw(m_NativePtr, position, GUIContent::Temp(text), isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle::Draw(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        Internal_Draw(m_NativePtr, position, GUIContent::Temp(image), isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle::Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        Internal_Draw(m_NativePtr, position, content, isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID) { Draw(position, content, controlID, false); }

    void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
    {
        if (content == nullptr)
        {
            Debug::LogError(Vu2Rid::NewString("Style.Draw may not be called with GUIContent that is null."));
            return;
        }
        ZUVEV_INTERNAL_CALL(void (*)(void*, const Rectf*, ScriptingObjectPtr, int, bool),
                            "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.Int32,System.Boolean)")(
            m_NativePtr, Native(position), Handle(content), controlID, on);
    }

    void GUIStyle::Internal_Draw(void* nativeStyle, Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        Internal_DrawArguments arguments{ nativeStyle, position, isHover ? 1 : 0, isActive ? 1 : 0, on ? 1 : 0, hasKeyboardFocus ? 1 : 0 };
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectPtr, GUIStyleDrawArguments*),
                            "ZuvevEngine.GUIStyle::Internal_Draw(ZuvevEngine.GUIContent,ZuvevEngine.Internal_DrawArguments&)")(
            Handle(content), reinterpret_cast<GUIStyleDrawArguments*>(&arguments));
    }

    void GUIStyle::Internal_DrawPrefixLabel(void* nativeStyle, Rect position, GUIContent* content, int32_t controlID, bool on)
    {
        ZUVEV_INTERNAL_CALL(void (*)(void*, const Rectf*, ScriptingObjectPtr, int, bool),
                            "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.Int32,System.Boolean)")(
            nativeStyle, Native(position), Handle(content), controlID, on);
    }

    namespace
    {
        // The current skin's settings; a missing skin or settings raise the null-reference exception.
        GUISettings& CurrentSettings()
        {
            GUISkin* skin = GUI::get_skin();
            if (skin == nullptr || skin->get_settings() == nullptr)
                Vu2Rid::RaiseNullReference();
            return *skin->get_settings();
        }

        // The cursor colour while the flash shows it, else transparent.
        Color CursorColor(GUISettings& settings)
        {
            const float now = Time::get_realtimeSinceStartup();
            const float offset = ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.GUIStyle::Internal_GetCursorFlashOffset()")();
            return CursorFlashColor(settings.get_cursorColor(), settings.get_cursorFlashSpeed(), now - offset);
        }

        Event& CurrentEvent()
        {
            Event* current = Event::get_current();
            if (current == nullptr)
                Vu2Rid::RaiseNullReference();
            return *current;
        }
    }

    Color CursorFlashColor(const Color& cursor, float flashSpeed, float sinceFlashStart)
    {
        const bool visible = flashSpeed == 0.0f || std::fmod(sinceFlashStart, flashSpeed) / flashSpeed < 0.5f;
        return visible ? cursor : Color(0, 0, 0, 0);
    }

    void GUIStyle::DrawCursor(Rect position, GUIContent* content, int32_t, int32_t character)
    {
        if (CurrentEvent().get_type() != EventType::Repaint)
            return;
        const Color color = CursorColor(CurrentSettings());
        ZUVEV_INTERNAL_CALL(void (*)(void*, const Rectf*, ScriptingObjectPtr, int, const ColorRGBAf*),
                            "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.Int32,ZuvevEngine.Color&)")(
            m_NativePtr, Native(position), Handle(content), character, reinterpret_cast<const ColorRGBAf*>(&color));
    }

    void GUIStyle::DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelectedCharacter,
                                         int32_t lastSelectedCharacter)
    {
        DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
    }

    void GUIStyle::DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelectedCharacter,
                                         int32_t lastSelectedCharacter, bool drawSelectionAsComposition)
    {
        Event& current = CurrentEvent();
        GUISettings& settings = CurrentSettings();
        Internal_DrawWithTextSelectionArguments arguments{};
        arguments.nativeStyle = m_NativePtr;
        arguments.position = position;
        arguments.firstSelected = firstSelectedCharacter;
        arguments.lastSelected = lastSelectedCharacter;
        arguments.cursorColor = CursorColor(settings);
        arguments.selectionColor = settings.get_selectionColor();
        arguments.hover = position.Contains(current.get_mousePosition()) ? 1 : 0;
        arguments.active = controlID == GUIUtility::get_hotControl() ? 1 : 0;
        arguments.on = 0;
        arguments.keyboardFocus = controlID == GUIUtility::get_keyboardControl() ? 1 : 0;
        arguments.selectionAsComposition = drawSelectionAsComposition ? 1 : 0;
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectPtr, GUIStyleDrawWithTextSelectionArguments*),
                            "ZuvevEngine.GUIStyle::Internal_DrawWithTextSelection(ZuvevEngine.GUIContent,ZuvevEngine.Internal_DrawWithTextSelectionArguments&)")(
            Handle(content), reinterpret_cast<GUIStyleDrawWithTextSelectionArguments*>(&arguments));
    }

    GUIStyle* GUIStyle::op_Implicit(System::String* styleName)
    {
        GUISkin* skin = GUISkin::get_current();
        if (!ObjectRef<GUISkin>(skin))
        {
            Debug::LogError(Vu2Rid::NewString("There is no GUISkin current: the style is the error style."));
            return GUISkin::get_error();
        }
        return skin->GetStyle(styleName);
    }

    Vector2 GUIStyle::CalcSize(GUIContent* content)
    {
        Vector2fIcall size{};
        ZUVEV_INTERNAL_CALL(void (*)(void*, ScriptingObjectPtr, Vector2fIcall*),
                            "ZuvevEngine.GUIStyle::Internal_CalcSize(System.IntPtr,ZuvevEngine.GUIContent,ZuvevEngine.Vector2&)")(m_NativePtr, Handle(content),
                                                                                                                                   &size);
        return Managed(size);
    }

    Vector2 GUIStyle::CalcSizeWithConstraints(GUIContent* content, Vector2 constraints)
    {
        Vector2fIcall size{};
        const Vector2fIcall limits{ constraints.x, constraints.y };
        ZUVEV_INTERNAL_CALL(
            void (*)(void*, ScriptingObjectPtr, const Vector2fIcall*, Vector2fIcall*),
            "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints(System.IntPtr,ZuvevEngine.GUIContent,ZuvevEngine.Vector2&,ZuvevEngine.Vector2&)")(
            m_NativePtr, Handle(content), &limits, &size);
        return Managed(size);
    }

    float GUIStyle::CalcHeight(GUIContent* content, float width)
    {
        return ZUVEV_INTERNAL_CALL(float (*)(void*, ScriptingObjectPtr, float),
                                   "ZuvevEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,ZuvevEngine.GUIContent,System.Single)")(m_NativePtr, Handle(content),
                                                                                                                                     width);
    }

    void GUIStyle::CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth)
    {
        ZUVEV_INTERNAL_CALL(void (*)(void*, ScriptingObjectPtr, float*, float*),
                            "ZuvevEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,ZuvevEngine.GUIContent,System.Single&,System.Single&)")(
            m_NativePtr, Handle(content), minWidth, maxWidth);
    }

    Vector2 GUIStyle::CalcScreenSize(Vector2 contentSize)
    {
        RectOffset* padding = get_padding();
        const float fixedWidth = get_fixedWidth(), fixedHeight = get_fixedHeight();
        const float width = fixedWidth != 0.0F ? fixedWidth : std::ceil((float)padding->get_left() + contentSize.x + (float)padding->get_right());
        const float height = fixedHeight != 0.0F ? fixedHeight : std::ceil((float)padding->get_top() + contentSize.y + (float)padding->get_bottom());
        return Vector2(width, height);
    }

    Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex)
    {
        Vector2fIcall value{};
        ZUVEV_INTERNAL_CALL(
            void (*)(void*, const Rectf*, ScriptingObjectPtr, int, Vector2fIcall*),
            "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.Int32,ZuvevEngine.Vector2&)")(
            m_NativePtr, Native(position), Handle(content), cursorStringIndex, &value);
        return Managed(value);
    }

    int32_t GUIStyle::GetCursorStringIndex(Rect position, GUIContent* content, Vector2 cursorPixelPosition)
    {
        const Vector2fIcall point{ cursorPixelPosition.x, cursorPixelPosition.y };
        return ZUVEV_INTERNAL_CALL(
            int (*)(void*, const Rectf*, ScriptingObjectPtr, const Vector2fIcall*),
            "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,ZuvevEngine.Vector2&)")(
            m_NativePtr, Native(position), Handle(content), &point);
    }

    int32_t GUIStyle::GetNumCharactersThatFitWithinWidth(System::String* text, float width)
    {
        return ZUVEV_INTERNAL_CALL(int (*)(void*, ICallString, float),
                                   "ZuvevEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth(System.IntPtr,System.String,System.Single)")(
            m_NativePtr, Detail::Text(text), width);
    }

    System::String* GUIStyle::ToString() { return ZuvevString::Format("GUIStyle '{0}'", get_name()); }

    void RegisterGUIStyleClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<ImagePosition>(image, nameSpace, "ImagePosition",
                                            { { "ImageLeft", ImagePosition::ImageLeft },
                                              { "ImageAbove", ImagePosition::ImageAbove },
                                              { "ImageOnly", ImagePosition::ImageOnly },
                                              { "TextOnly", ImagePosition::TextOnly } });
        Vu2Rid::RegisterEnum<TextClipping>(image, nameSpace, "TextClipping",
                                           { { "Overflow", TextClipping::Overflow }, { "Clip", TextClipping::Clip } });
        Vu2Rid::RegisterClass<GUIContent>(image, nameSpace, "GUIContent");
        Vu2Rid::RegisterClass<GUIStyleState>(image, nameSpace, "GUIStyleState");
        Vu2Rid::RegisterValueType<Internal_DrawArguments>(image, nameSpace, "Internal_DrawArguments");
        Vu2Rid::RegisterValueType<Internal_DrawWithTextSelectionArguments>(image, nameSpace, "Internal_DrawWithTextSelectionArguments");
        Vu2Rid::RegisterClass<GUIStyle>(image, nameSpace, "GUIStyle");
        Vu2Rid::RegisterClass<TextEditor>(image, nameSpace, "TextEditor");
    }
}
