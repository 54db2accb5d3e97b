#pragma once
// ZuvevEngine.GUIStyle and ZuvevEngine.GUIStyleState: handles on the native
// style record (Runtime/IMGUI/GUIStyle.h), whose drawing and measuring the
// engine does; and ZuvevEngine.GUIContent, the text, image and tooltip a
// control shows. A style owns its record (first field); the state and offset
// wrappers it hands out point into that record and keep the style alive
// through their m_OwnerStyle, so repeated reads give the same wrapper and
// writes through it change the style. Main thread, except
// InternalOnAfterDeserialize, which the serializer may call while loading.

#include <cstdint>

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class Font;
    class RectOffset;
    class Texture;
    class Texture2D;

    enum class ImagePosition : int32_t
    {
        ImageLeft = 0,
        ImageAbove = 1,
        ImageOnly = 2,
        TextOnly = 3,
    };

    enum class TextClipping : int32_t
    {
        Overflow = 0,
        Clip = 1,
    };

    class GUIContent : public System::Object
    {
        VU2RID_CLASS(GUIContent, System::Object)
    public:
        void Ctor();
        void Ctor(System::String* text);
        void Ctor(GUIContent* source);
        static void Cctor();

        System::String* get_text() { return m_Text; }
        void set_text(System::String* value) { m_Text = value; }
        Texture* get_image() { return m_Image.Get(); }
        void set_image(Texture* value) { m_Image = value; }
        System::String* get_tooltip() { return m_Tooltip; }
        void set_tooltip(System::String* value) { m_Tooltip = value; }

        // The shared temporaries, valid until the next Temp call.
        static GUIContent* Temp(System::String* text);
        static GUIContent* Temp(Texture* image);
        // Drops what the temporaries hold (the end of every GUI pass).
        static void ClearStaticCache();

        System::String* m_Text;
        ObjectRef<Texture> m_Image;
        System::String* m_Tooltip;

        static GUIContent* none;
        static GUIContent* tempText;
        static GUIContent* tempImage;
        static GUIContent* tempTextImage;
    };

    class GUIStyle;

    class GUIStyleState : public System::Object
    {
        VU2RID_CLASS(GUIStyleState, System::Object)
    public:
        // An owned state: no background, black text.
        void Ctor();
        // A wrapper of the state at nativePtr inside owner's record.
        void Ctor(GUIStyle* owner, void* nativePtr);
        void Finalize() override;
        static GUIStyleState* GetGUIStyleState(GUIStyle* owner, void* nativePtr);
        // The same, reading the background without loading (the loading thread).
        static GUIStyleState* ProduceGUIStyleStateFromDeserialization(GUIStyle* owner, void* nativePtr);

        void set_background(Texture2D* value);
        void set_textColor(Color value);

        void* m_NativePtr;
        GUIStyle* m_OwnerStyle;
        ObjectRef<Texture2D> m_CachedBackground;
    };

    // The engine's draw request of Internal_Draw, field for field.
    struct Internal_DrawArguments
    {
        VU2RID_STRUCT(Internal_DrawArguments);
        void* nativeStyle;
        Rect position;
        int32_t hover;
        int32_t active;
        int32_t on;
        int32_t keyboardFocus;
    };

    // The engine's request of Internal_DrawWithTextSelection, field for field.
    struct Internal_DrawWithTextSelectionArguments
    {
        VU2RID_STRUCT(Internal_DrawWithTextSelectionArguments);
        void* nativeStyle;
        Rect position;
        int32_t firstSelected;
        int32_t lastSelected;
        Color cursorColor;
        Color selectionColor;
        int32_t hover;
        int32_t active;
        int32_t on;
        int32_t keyboardFocus;
        int32_t selectionAsComposition;
    };

    class GUIStyle : public System::Object
    {
        VU2RID_CLASS(GUIStyle, System::Object)
    public:
        void Ctor();
        // A new record copied from other's; a null other raises NullReferenceException.
        void Ctor(GUIStyle* other);
        void Finalize() override;
        static GUIStyle* get_none();
        static void SetDefaultFont(Font* font);
        void InternalOnAfterDeserialize();

        System::String* get_name();
        void set_name(System::String* value);

        GUIStyleState* get_normal() { return State(0); }
        GUIStyleState* get_hover() { return State(1); }
        GUIStyleState* get_active() { return State(2); }
        GUIStyleState* get_focused() { return State(3); }
        GUIStyleState* get_onNormal() { return State(4); }
        GUIStyleState* get_onHover() { return State(5); }
        GUIStyleState* get_onActive() { return State(6); }
        GUIStyleState* get_onFocused() { return State(7); }
        // Copies the values; a null state raises NullReferenceException first.
        void set_normal(GUIStyleState* value) { AssignState(0, value); }
        void set_hover(GUIStyleState* value) { AssignState(1, value); }
        void set_active(GUIStyleState* value) { AssignState(2, value); }
        void set_focused(GUIStyleState* value) { AssignState(3, value); }
        void set_onNormal(GUIStyleState* value) { AssignState(4, value); }
        void set_onHover(GUIStyleState* value) { AssignState(5, value); }
        void set_onActive(GUIStyleState* value) { AssignState(6, value); }
        void set_onFocused(GUIStyleState* value) { AssignState(7, value); }

        RectOffset* get_border() { return Offset(m_Border, 0); }
        RectOffset* get_margin() { return Offset(m_Margin, 1); }
        RectOffset* get_padding() { return Offset(m_Padding, 2); }
        RectOffset* get_overflow() { return Offset(m_Overflow, 3); }
        void set_border(RectOffset* value) { AssignOffset(0, value); }
        void set_margin(RectOffset* value) { AssignOffset(1, value); }
        void set_padding(RectOffset* value) { AssignOffset(2, value); }
        void set_overflow(RectOffset* value) { AssignOffset(3, value); }

        ImagePosition get_imagePosition();
        void set_imagePosition(ImagePosition value);
        int32_t get_alignment();
        void set_alignment(int32_t value);
        bool get_wordWrap();
        void set_wordWrap(bool value);
        TextClipping get_clipping();
        void set_clipping(TextClipping value);
        Vector2 get_contentOffset();
        void set_contentOffset(Vector2 value);
        Vector2 get_clipOffset();
        void set_clipOffset(Vector2 value);
        float get_fixedWidth();
        void set_fixedWidth(float value);
        float get_fixedHeight();
        void set_fixedHeight(float value);
        bool get_stretchWidth();
        void set_stretchWidth(bool value);
        bool get_stretchHeight();
        void set_stretchHeight(bool value);
        Font* get_font();
        void set_font(Font* value);
        int32_t get_fontSize();
        void set_fontSize(int32_t value);
        int32_t get_fontStyle();
        void set_fontStyle(int32_t value);
        bool get_richText();
        void set_richText(bool value);
        // The native line height, rounded half to even.
        float get_lineHeight();
        bool get_isHeightDependantOnWidth();

        void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        void Draw(Rect position, System::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        void Draw(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        void Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        void Draw(Rect position, GUIContent* content, int32_t controlID);
        // A null content logs an error and draws nothing.
        void Draw(Rect position, GUIContent* content, int32_t controlID, bool on);
        static void Internal_Draw(void* nativeStyle, Rect position, GUIContent* content, bool isHover, bool isActive, bool on,
                                  bool hasKeyboardFocus);
        static void Internal_DrawPrefixLabel(void* nativeStyle, Rect position, GUIContent* content, int32_t controlID, bool on);
        // On repaint events only: the cursor before character index, in the
        // current skin's cursor colour while the cursor flash shows it.
        void DrawCursor(Rect position, GUIContent* content, int32_t controlID, int32_t character);
        // Any event: the engine draws the style with the selection from
        // first to last and the flashing cursor.
        void DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelectedCharacter,
                                   int32_t lastSelectedCharacter);
        void DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelectedCharacter,
                                   int32_t lastSelectedCharacter, bool drawSelectionAsComposition);
        // The current skin's style of that name (its error style when it has
        // none); without a live current skin an error and GUISkin.error.
        static GUIStyle* op_Implicit(System::String* styleName);

        Vector2 CalcSize(GUIContent* content);
        Vector2 CalcSizeWithConstraints(GUIContent* content, Vector2 constraints);
        float CalcHeight(GUIContent* content, float width);
        void CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth);
        // Rounded up to whole units unless fixed.
        Vector2 CalcScreenSize(Vector2 contentSize);
        Vector2 GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex);
        int32_t GetCursorStringIndex(Rect position, GUIContent* content, Vector2 cursorPixelPosition);
        int32_t GetNumCharactersThatFitWithinWidth(System::String* text, float width);
        System::String* ToString() override;

        void* m_NativePtr;
        GUIStyleState* m_Normal;
        GUIStyleState* m_Hover;
        GUIStyleState* m_Active;
        GUIStyleState* m_Focused;
        GUIStyleState* m_OnNormal;
        GUIStyleState* m_OnHover;
        GUIStyleState* m_OnActive;
        GUIStyleState* m_OnFocused;
        RectOffset* m_Border;
        RectOffset* m_Padding;
        RectOffset* m_Margin;
        RectOffset* m_Overflow;
        ObjectRef<Font> m_CachedFont;

        static GUIStyle* s_None;

    private:
        GUIStyleState*& StateSlot(int index);
        GUIStyleState* State(int index);
        RectOffset* Offset(RectOffset*& cache, int index);
        void AssignState(int index, GUIStyleState* value);
        void AssignOffset(int index, RectOffset* value);
    };

    // The text cursor's colour at a time since its flash started: the cursor
    // colour for the first half of each flash period, transparent for the
    // second; a speed of 0 never hides it.
    Color CursorFlashColor(const Color& cursor, float flashSpeed, float sinceFlashStart);

    // The classes above with their enumerations (the engine assembly's registration).
    void RegisterGUIStyleClasses(Vu2RidImage* image, const char* nameSpace);
}
