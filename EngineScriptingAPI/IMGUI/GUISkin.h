#pragma once
// ZuvevEngine.GUISkin: the whole look of the immediate-mode GUI, one style
// per built-in control, extra named styles and the text-editing settings; a
// script-side asset stored with its styles. Styles are found by name,
// ignoring case, through a cache rebuilt by every setter; a missing name
// falls back to the shared error style. ZuvevEngine.GUISettings holds the
// cursor and selection settings. Main thread.

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"
#include "Platform/ManagedRuntime/Vu2RidDictionary.h"

namespace ZuvevEngine
{
    class Font;
    class GUIStyle;

    class GUISettings : public System::Object
    {
        VU2RID_CLASS(GUISettings, System::Object)
    public:
        void Ctor();
        Color get_cursorColor() { return m_CursorColor; }
        Color get_selectionColor() { return m_SelectionColor; }
        // The stored speed when 0 or more, else the platform's (2 seconds a blink).
        float get_cursorFlashSpeed();

        bool m_DoubleClickSelectsWord;
        bool m_TripleClickSelectsLine;
        Color m_CursorColor;
        float m_CursorFlashSpeed;
        Color m_SelectionColor;
    };

    class GUISkin : public ScriptableObject
    {
        VU2RID_CLASS(GUISkin, ScriptableObject)
    public:
        typedef System::Collections::Generic::Dictionary<System::String*, GUIStyle*> StyleCache;

        // Called by MakeCurrent when set; nothing in the engine sets it.
        class SkinChangedDelegate : public Vu2Rid::DelegateOf<void()>
        {
            VU2RID_CLASS(SkinChangedDelegate, Vu2Rid::DelegateOf<void()>)
        };

        void Ctor();
        void OnEnable() { Apply(); }

        Font* get_font() { return m_Font.Get(); }
        void set_font(Font* value);
#define ZUVEV_GUISKIN_STYLE(name, field)                      \
    GUIStyle* get_##name() { return field; }                  \
    void set_##name(GUIStyle* value)                          \
    {                                                         \
        field = value;                                        \
        Apply();                                              \
    }
        ZUVEV_GUISKIN_STYLE(box, m_box)
        ZUVEV_GUISKIN_STYLE(button, m_button)
        ZUVEV_GUISKIN_STYLE(toggle, m_toggle)
        ZUVEV_GUISKIN_STYLE(label, m_label)
        ZUVEV_GUISKIN_STYLE(textField, m_textField)
        ZUVEV_GUISKIN_STYLE(textArea, m_textArea)
        ZUVEV_GUISKIN_STYLE(window, m_window)
        ZUVEV_GUISKIN_STYLE(horizontalSlider, m_horizontalSlider)
        ZUVEV_GUISKIN_STYLE(horizontalSliderThumb, m_horizontalSliderThumb)
        ZUVEV_GUISKIN_STYLE(verticalSlider, m_verticalSlider)
        ZUVEV_GUISKIN_STYLE(verticalSliderThumb, m_verticalSliderThumb)
        ZUVEV_GUISKIN_STYLE(horizontalScrollbar, m_horizontalScrollbar)
        ZUVEV_GUISKIN_STYLE(horizontalScrollbarThumb, m_horizontalScrollbarThumb)
        ZUVEV_GUISKIN_STYLE(horizontalScrollbarLeftButton, m_horizontalScrollbarLeftButton)
        ZUVEV_GUISKIN_STYLE(horizontalScrollbarRightButton, m_horizontalScrollbarRightButton)
        ZUVEV_GUISKIN_STYLE(verticalScrollbar, m_verticalScrollbar)
        ZUVEV_GUISKIN_STYLE(verticalScrollbarThumb, m_verticalScrollbarThumb)
        ZUVEV_GUISKIN_STYLE(verticalScrollbarUpButton, m_verticalScrollbarUpButton)
        ZUVEV_GUISKIN_STYLE(verticalScrollbarDownButton, m_verticalScrollbarDownButton)
        ZUVEV_GUISKIN_STYLE(scrollView, m_ScrollView)
#undef ZUVEV_GUISKIN_STYLE
        Vu2Rid::ArrayOf<GUIStyle*> get_customStyles() { return m_CustomStyles; }
        void set_customStyles(Vu2Rid::ArrayOf<GUIStyle*> value);
        GUISettings* get_settings() { return m_Settings; }

        // The shared error style: red text, stretching height.
        static GUIStyle* get_error();
        void Apply();
        void BuildStyleCache();
        // Null for a missing name, and (after a logged error) on a destroyed skin.
        GUIStyle* FindStyle(System::String* styleName);
        // Never null: a missing name warns and answers the error style.
        GUIStyle* GetStyle(System::String* styleName);
        void MakeCurrent();
        // Over the cached styles (built first when missing), in the cache's
        // order; a snapshot taken at the call.
        System::Collections::CollectionEnumerator* GetEnumerator();
        // The skin MakeCurrent made current last; null before.
        static GUISkin* get_current() { return current; }

        ObjectRef<Font> m_Font;
        GUIStyle* m_box;
        GUIStyle* m_button;
        GUIStyle* m_toggle;
        GUIStyle* m_label;
        GUIStyle* m_textField;
        GUIStyle* m_textArea;
        GUIStyle* m_window;
        GUIStyle* m_horizontalSlider;
        GUIStyle* m_horizontalSliderThumb;
        GUIStyle* m_verticalSlider;
        GUIStyle* m_verticalSliderThumb;
        GUIStyle* m_horizontalScrollbar;
        GUIStyle* m_horizontalScrollbarThumb;
        GUIStyle* m_horizontalScrollbarLeftButton;
        GUIStyle* m_horizontalScrollbarRightButton;
        GUIStyle* m_verticalScrollbar;
        GUIStyle* m_verticalScrollbarThumb;
        GUIStyle* m_verticalScrollbarUpButton;
        GUIStyle* m_verticalScrollbarDownButton;
        GUIStyle* m_ScrollView;
        Vu2Rid::ArrayOf<GUIStyle*> m_CustomStyles;
        GUISettings* m_Settings;
        StyleCache* m_StyleCache;

        static GUIStyle* ms_Error;
        static GUISkin* current;
        static SkinChangedDelegate* m_SkinChanged;
    };

    void RegisterGUISkinClasses(Vu2RidImage* image, const char* nameSpace);
}
