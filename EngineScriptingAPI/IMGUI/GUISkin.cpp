#include "EngineScriptingAPI/IMGUI/GUISkin.h"

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "EngineScriptingAPI/ZuvevString.h"

VU2RID_DESCRIBE(ZuvevEngine::GUISettings)
{
    VU2RID_FIELD(m_DoubleClickSelectsWord);
    VU2RID_FIELD(m_TripleClickSelectsLine);
    VU2RID_FIELD(m_CursorColor);
    VU2RID_FIELD(m_CursorFlashSpeed);
    VU2RID_FIELD(m_SelectionColor);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_cursorColor);
    VU2RID_METHOD(get_selectionColor);
    VU2RID_METHOD(get_cursorFlashSpeed);
    c.Flags(kVu2RidTypeSerializable);
}

VU2RID_DESCRIBE(ZuvevEngine::GUISkin)
{
    VU2RID_FIELD(m_Font);
    VU2RID_FIELD(m_box);
    VU2RID_FIELD(m_button);
    VU2RID_FIELD(m_toggle);
    VU2RID_FIELD(m_label);
    VU2RID_FIELD(m_textField);
    VU2RID_FIELD(m_textArea);
    VU2RID_FIELD(m_window);
    VU2RID_FIELD(m_horizontalSlider);
    VU2RID_FIELD(m_horizontalSliderThumb);
    VU2RID_FIELD(m_verticalSlider);
    VU2RID_FIELD(m_verticalSliderThumb);
    VU2RID_FIELD(m_horizontalScrollbar);
    VU2RID_FIELD(m_horizontalScrollbarThumb);
    VU2RID_FIELD(m_horizontalScrollbarLeftButton);
    VU2RID_FIELD(m_horizontalScrollbarRightButton);
    VU2RID_FIELD(m_verticalScrollbar);
    VU2RID_FIELD(m_verticalScrollbarThumb);
    VU2RID_FIELD(m_verticalScrollbarUpButton);
    VU2RID_FIELD(m_verticalScrollbarDownButton);
    VU2RID_FIELD(m_ScrollView);
    VU2RID_FIELD(m_CustomStyles);
    VU2RID_FIELD(m_Settings);
    c.template Field<&Self::m_StyleCache>("m_StyleCache", kVu2RidFieldPrivate | kVu2RidFieldNotSerialized);
    VU2RID_STATIC_FIELD(ms_Error);
    VU2RID_STATIC_FIELD(current);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_PRIVATE_METHOD(OnEnable);
    VU2RID_METHOD(get_font);
    VU2RID_METHOD(set_font);
    VU2RID_METHOD(get_box);
    VU2RID_METHOD(set_box);
    VU2RID_METHOD(get_button);
    VU2RID_METHOD(set_button);
    VU2RID_METHOD(get_toggle);
    VU2RID_METHOD(set_toggle);
    VU2RID_METHOD(get_label);
    VU2RID_METHOD(set_label);
    VU2RID_METHOD(get_textField);
    VU2RID_METHOD(set_textField);
    VU2RID_METHOD(get_textArea);
    VU2RID_METHOD(set_textArea);
    VU2RID_METHOD(get_window);
    VU2RID_METHOD(set_window);
    VU2RID_METHOD(get_horizontalSlider);
    VU2RID_METHOD(set_horizontalSlider);
    VU2RID_METHOD(get_horizontalSliderThumb);
    VU2RID_METHOD(set_horizontalSliderThumb);
    VU2RID_METHOD(get_verticalSlider);
    VU2RID_METHOD(set_verticalSlider);
    VU2RID_METHOD(get_verticalSliderThumb);
    VU2RID_METHOD(set_verticalSliderThumb);
    VU2RID_METHOD(get_horizontalScrollbar);
    VU2RID_METHOD(set_horizontalScrollbar);
    VU2RID_METHOD(get_horizontalScrollbarThumb);
    VU2RID_METHOD(set_horizontalScrollbarThumb);
    VU2RID_METHOD(get_horizontalScrollbarLeftButton);
    VU2RID_METHOD(set_horizontalScrollbarLeftButton);
    VU2RID_METHOD(get_horizontalScrollbarRightButton);
    VU2RID_METHOD(set_horizontalScrollbarRightButton);
    VU2RID_METHOD(get_verticalScrollbar);
    VU2RID_METHOD(set_verticalScrollbar);
    VU2RID_METHOD(get_verticalScrollbarThumb);
    VU2RID_METHOD(set_verticalScrollbarThumb);
    VU2RID_METHOD(get_verticalScrollbarUpButton);
    VU2RID_METHOD(set_verticalScrollbarUpButton);
    VU2RID_METHOD(get_verticalScrollbarDownButton);
    VU2RID_METHOD(set_verticalScrollbarDownButton);
    VU2RID_METHOD(get_scrollView);
    VU2RID_METHOD(set_scrollView);
    VU2RID_METHOD(get_customStyles);
    VU2RID_METHOD(set_customStyles);
    VU2RID_METHOD(get_settings);
    VU2RID_METHOD(get_error);
    VU2RID_METHOD(Apply);
    VU2RID_METHOD(BuildStyleCache);
    VU2RID_METHOD(FindStyle);
    VU2RID_METHOD(GetStyle);
    VU2RID_METHOD(MakeCurrent);
    VU2RID_METHOD(GetEnumerator);
    c.template StaticField<&Self::m_SkinChanged>("m_SkinChanged", kVu2RidFieldPrivate);
}
VU2RID_DESCRIBE(ZuvevEngine::GUISkin::SkinChangedDelegate) { c.NestedIn<ZuvevEngine::GUISkin>(); }

namespace ZuvevEngine
{
    GUIStyle* GUISkin::ms_Error = nullptr;
    GUISkin* GUISkin::current = nullptr;
    GUISkin::SkinChangedDelegate* GUISkin::m_SkinChanged = nullptr;

    void GUISettings::Ctor()
    {
        m_DoubleClickSelectsWord = true;
        m_TripleClickSelectsLine = true;
        m_CursorColor = Color(1, 1, 1, 1);
        m_CursorFlashSpeed = -1;
        m_SelectionColor = Color(0.5f, 0.5f, 1, 1);
    }

    float GUISettings::get_cursorFlashSpeed()
    {
        if (m_CursorFlashSpeed >= 0)
            return m_CursorFlashSpeed;
        return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.GUISettings::Internal_GetCursorFlashSpeed()")();
    }

    void GUISkin::Ctor()
    {
        m_Settings = Vu2Rid::New<GUISettings>();
        ScriptableObject::Ctor();
        m_CustomStyles = Vu2Rid::ArrayOf<GUIStyle*>::New(1);
    }

    void GUISkin::set_font(Font* value)
    {
        m_Font = value;
        if (current != nullptr && ObjectRef<GUISkin>(current) == ObjectRef<GUISkin>(this))
            GUIStyle::SetDefaultFont(value);
        Apply();
    }

    void GUISkin::set_customStyles(Vu2Rid::ArrayOf<GUIStyle*> value)
    {
        m_CustomStyles = value;
        Apply();
    }

    GUIStyle* GUISkin::get_error()
    {
        if (ms_Error == nullptr)
            ms_Error = Vu2Rid::New<GUIStyle>();
        return ms_Error;
    }

    void GUISkin::Apply()
    {
        if (!m_CustomStyles)
            Debug::Log(Vu2Rid::NewString("The GUI skin has no custom styles array"));
        BuildStyleCache();
    }

    void GUISkin::BuildStyleCache()
    {
        // In cache order, with the name each is stored and named under.
        struct BuiltIn
        {
            GUIStyle* GUISkin::*field;
            const char* name;
        };
        static const BuiltIn kBuiltIns[] = {
            { &GUISkin::m_box, "box" },
            { &GUISkin::m_button, "button" },
            { &GUISkin::m_toggle, "toggle" },
            { &GUISkin::m_label, "label" },
            { &GUISkin::m_window, "window" },
            { &GUISkin::m_textField, "textfield" },
            { &GUISkin::m_textArea, "textarea" },
            { &GUISkin::m_horizontalSlider, "horizontalslider" },
            { &GUISkin::m_horizontalSliderThumb, "horizontalsliderthumb" },
            { &GUISkin::m_verticalSlider, "verticalslider" },
            { &GUISkin::m_verticalSliderThumb, "verticalsliderthumb" },
            { &GUISkin::m_horizontalScrollbar, "horizontalscrollbar" },
            { &GUISkin::m_horizontalScrollbarThumb, "horizontalscrollbarthumb" },
            { &GUISkin::m_horizontalScrollbarLeftButton, "horizontalscrollbarleftbutton" },
            { &GUISkin::m_horizontalScrollbarRightButton, "horizontalscrollbarrightbutton" },
            { &GUISkin::m_verticalScrollbar, "verticalscrollbar" },
            { &GUISkin::m_verticalScrollbarThumb, "verticalscrollbarthumb" },
            { &GUISkin::m_verticalScrollbarUpButton, "verticalscrollbarupbutton" },
            { &GUISkin::m_verticalScrollbarDownButton, "verticalscrollbardownbutton" },
            { &GUISkin::m_ScrollView, "scrollview" },
        };
        for (const BuiltIn& builtIn : kBuiltIns)
            if (this->*builtIn.field == nullptr)
                this->*builtIn.field = Vu2Rid::New<GUIStyle>();
        m_StyleCache = StyleCache::New(System::StringComparer::get_OrdinalIgnoreCase());
        for (const BuiltIn& builtIn : kBuiltIns)
        {
            System::String* name = Vu2Rid::NewString(builtIn.name);
            m_StyleCache->set_Item(name, this->*builtIn.field);
            (this->*builtIn.field)->set_name(name);
        }
        if (m_CustomStyles)
            for (uintptr_t i = 0; i < m_CustomStyles.Length(); ++i)
                if (GUIStyle* style = m_CustomStyles[i])
                    m_StyleCache->set_Item(style->get_name(), style);
        GUIStyle* error = get_error();
        error->set_stretchHeight(true);
        error->get_normal()->set_textColor(Color(1, 0, 0, 1));
    }

    GUIStyle* GUISkin::FindStyle(System::String* styleName)
    {
        if (!Object::op_Implicit(this))
        {
            Debug::LogError(Vu2Rid::NewString("The GUI skin has been destroyed: no style can be found in it"));
            return nullptr;
        }
        if (m_StyleCache == nullptr)
            BuildStyleCache();
        GUIStyle* style = nullptr;
        m_StyleCache->TryGetValue(styleName, style);
        return style;
    }

    GUIStyle* GUISkin::GetStyle(System::String* styleName)
    {
        if (GUIStyle* style = FindStyle(styleName))
            return style;
        // Before the first GUI event there is no current event to name.
        Event* event = Event::get_current();
        System::String* message =
            event != nullptr
                ? ZuvevString::Format("Unable to find style '{0}' in skin '{1}' {2}", styleName, get_name(), event->ToString())
                : ZuvevString::Format("Unable to find style '{0}' in skin '{1}'", styleName, get_name());
        Debug::LogWarning(message);
        return get_error();
    }

    void GUISkin::MakeCurrent()
    {
        current = this;
        GUIStyle::SetDefaultFont(m_Font.Get());
        if (m_SkinChanged != nullptr)
            m_SkinChanged->Invoke();
    }

    System::Collections::CollectionEnumerator* GUISkin::GetEnumerator()
    {
        if (m_StyleCache == nullptr)
            BuildStyleCache();
        Vu2Rid::ArrayOf<GUIStyle*> styles = Vu2Rid::ArrayOf<GUIStyle*>::New(m_StyleCache->get_Count());
        int32_t i = 0;
        for (GUIStyle* style : m_StyleCache->get_Values())
            styles[i++] = style;
        return Vu2Rid::GetEnumerator(styles);
    }

    void RegisterGUISkinClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterGenericInstanceOnce<GUISkin::StyleCache>(Vu2Rid::DictionaryDefinition(),
                                                                 { Vu2Rid::ClassOf<System::String>(), Vu2Rid::ClassOf<GUIStyle>() });
        Vu2Rid::RegisterClass<GUISettings>(image, nameSpace, "GUISettings");
        Vu2Rid::RegisterClass<GUISkin>(image, nameSpace, "GUISkin");
        Vu2Rid::RegisterClass<GUISkin::SkinChangedDelegate>(image, nameSpace, "SkinChangedDelegate");
    }
}
