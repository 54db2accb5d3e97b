#pragma once
// How one kind of immediate-mode control looks: a background and text colour
// per interaction state, the four insets (border, margin, padding,
// overflow), font, alignment, image position, clipping and fixed sizes; and
// the content a control shows (GUIContent). The record and its stored form
// are header-only (the field serializer reads styles inside skins); drawing
// and measuring live in the IMGUI module (GUIStyle.cpp, GUIStyleMeasure.cpp).
//
// Threads: main thread, except that stored styles are read on the loading thread.

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/Utilities/UTF8.h"

class GUIState;
class Texture;
namespace TextRenderingPrivate
{
    class TextMeshGenerator;
}

// The text and image a control shows, and its tooltip. Text and tooltip may
// borrow a script string's characters (MonoGUIContentToNative): such a
// content is valid only during the call that converted it.
struct GUIContent
{
    UTF16String m_Text;
    UTF16String m_Tooltip;
    PPtr<Texture> m_Image;
};

struct GUIStyleState
{
    PPtr<Texture2D> m_Background;
    ColorRGBAf m_TextColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);

    static const char* GetTypeString() { return "GUIStyleState"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Background, "m_Background");
        transfer.Transfer(m_TextColor, "m_TextColor");
    }
};

namespace IMGUI
{
    enum ImagePosition
    {
        kImageLeft = 0,
        kImageAbove = 1,
        kImageOnly = 2,
        kTextOnly = 3,
    };

    enum TextClipping
    {
        kTextOverflow = 0,
        kTextClip = 1,
    };

    // The state indices scripts use (GUIStyle's internal calls).
    enum StyleStateIndex
    {
        kStyleNormal = 0,
        kStyleHover,
        kStyleActive,
        kStyleFocused,
        kStyleOnNormal,
        kStyleOnHover,
        kStyleOnActive,
        kStyleOnFocused,
        kStyleStateCount
    };

    enum RectOffsetIndex
    {
        kOffsetBorder = 0,
        kOffsetMargin,
        kOffsetPadding,
        kOffsetOverflow,
        kRectOffsetCount
    };

    // The anchor's place in its row and column (0, 0.5 or 1); values above 8 give 0.
    float TextAnchorHorizontalFactor(int anchor);
    float TextAnchorVerticalFactor(int anchor);
}

class GUIStyle
{
public:
    std::string m_Name;
    GUIStyleState m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
    RectOffset m_Border, m_Margin, m_Padding, m_Overflow;
    PPtr<TextRendering::Font> m_Font;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = IMGUI::kTextOverflow;
    int32_t m_ImagePosition = IMGUI::kImageLeft;
    Vector2f m_ContentOffset = Vector2f(0.0f, 0.0f);
    // A scroll of the content inside its clip (text fields); not stored.
    Vector2f m_ClipOffset = Vector2f(0.0f, 0.0f);
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

    // Index 0 to 7 (IMGUI::StyleStateIndex); the caller checks the range.
    GUIStyleState& GetStyleState(int index);
    // Index 0 to 3 (IMGUI::RectOffsetIndex); the caller checks the range.
    RectOffset& GetRectOffset(int index);

    // r minus the padding.
    Rectf GetContentRect(const Rectf& r) const
    {
        return Rectf(r.x + m_Padding.left, r.y + m_Padding.top, r.width - m_Padding.HorizontalSize(), r.height - m_Padding.VerticalSize());
    }

    // --- Drawing (IMGUI module, GUIStyle.cpp); repaint events only.
    // Decides hover, active and keyboard focus from the GUI state.
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on);
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    // The state drawn for these flags (a state has a background when its texture resolves).
    GUIStyleState& GetGUIStyleState(const GUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& styleState);
    void DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleState& styleState);

    // The style's font, else the default font, else the built-in one; null when none resolves.
    TextRendering::Font* GetCurrentFont() const;
    // "Arial.ttf" from the built-in resources, looked up once per success.
    static TextRendering::Font* GetBuiltinFont();
    // The font styles without one use; null to use the built-in font.
    static void SetDefaultFont(TextRendering::Font* font);

    // The cached generator of the content's text in rect minus padding; null
    // without the text module, without text or without a font.
    TextRenderingPrivate::TextMeshGenerator* GetGenerator(const GUIState& state, const Rectf& rect, const GUIContent& content) const;
    TextRenderingPrivate::TextMeshGenerator* GetGenerator(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                                          const ColorRGBA32& color) const;
    static void RenderText(const Rectf& rect, TextRenderingPrivate::TextMeshGenerator& generator, const ColorRGBAf& color,
                           TextRendering::Font* font);

    // --- Measuring, cursors and selections (IMGUI module, GUIStyleMeasure.cpp).
    // Without the text module, text measures 0 and nothing of the text draws.
    Vector2f CalcSize(const GUIState& state, const GUIContent& content) const { return DoCalcSize(state, content, Vector2f(0.0f, 0.0f)); }
    // Limits of 0 or less do not constrain their axis.
    Vector2f CalcSizeWithConstraints(const GUIState& state, const GUIContent& content, const Vector2f& maximum) const
    {
        return DoCalcSize(state, content, maximum);
    }
    Vector2f DoCalcSize(const GUIState& state, const GUIContent& content, Vector2f maximum) const;
    float CalcHeight(const GUIState& state, const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIState& state, const GUIContent& content, float& minimum, float& maximum) const;
    // 0 without a font.
    float GetLineHeight() const;
    int GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const;

    Vector2f GetCursorPixelPosition(const GUIState& state, const Rectf& rect, const GUIContent& content, int index) const;
    int GetCursorStringIndex(const GUIState& state, const Rectf& rect, const GUIContent& content, const Vector2f& point) const;
    // Cursor, selection and underline draw only while the GUI is enabled.
    void DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int index, const ColorRGBAf& cursorColor);
    void DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
                               bool hasKeyboardFocus, bool drawSelectionAsComposition, int first, int last, const ColorRGBAf& cursorColor,
                               const ColorRGBAf& selectionColor);
    void DrawTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last, const ColorRGBAf& cursorColor,
                           const ColorRGBAf& selectionColor);
    void DrawTextUnderline(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last, const GUIStyleState& styleState);

    // Lays image (size imageSize) and text (size textSize) out in the content
    // rectangle: image and text rectangles (width 0 when absent) and the
    // content's size. The icon-size override applies when both are non-zero.
    static void CalcContentRects(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize, int imagePosition, int anchor,
                                 const Vector2f& offset, Rectf& imageRect, Rectf& textRect, Vector2f& contentSize);
    static void SetIconSize(const Vector2f& size);
    static Vector2f GetIconSize();

    static const char* GetTypeString() { return "GUIStyle"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Normal, "m_Normal");
        transfer.Transfer(m_Hover, "m_Hover");
        transfer.Transfer(m_Active, "m_Active");
        transfer.Transfer(m_Focused, "m_Focused");
        transfer.Transfer(m_OnNormal, "m_OnNormal");
        transfer.Transfer(m_OnHover, "m_OnHover");
        transfer.Transfer(m_OnActive, "m_OnActive");
        transfer.Transfer(m_OnFocused, "m_OnFocused");
        transfer.Transfer(m_Border, "m_Border");
        transfer.Transfer(m_Margin, "m_Margin");
        transfer.Transfer(m_Padding, "m_Padding");
        transfer.Transfer(m_Overflow, "m_Overflow");
        transfer.Transfer(m_Font, "m_Font");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_Alignment, "m_Alignment");
        transfer.Transfer(m_WordWrap, "m_WordWrap");
        transfer.Transfer(m_RichText, "m_RichText");
        transfer.Align();
        transfer.Transfer(m_TextClipping, "m_TextClipping");
        transfer.Transfer(m_ImagePosition, "m_ImagePosition");
        transfer.Transfer(m_ContentOffset, "m_ContentOffset");
        transfer.Transfer(m_FixedWidth, "m_FixedWidth");
        transfer.Transfer(m_FixedHeight, "m_FixedHeight");
        transfer.Transfer(m_StretchWidth, "m_StretchWidth");
        transfer.Transfer(m_StretchHeight, "m_StretchHeight");
        transfer.Align();
    }
};

inline GUIStyleState& GUIStyle::GetStyleState(int index)
{
    switch (index)
    {
        case IMGUI::kStyleHover: return m_Hover;
        case IMGUI::kStyleActive: return m_Active;
        case IMGUI::kStyleFocused: return m_Focused;
        case IMGUI::kStyleOnNormal: return m_OnNormal;
        case IMGUI::kStyleOnHover: return m_OnHover;
        case IMGUI::kStyleOnActive: return m_OnActive;
        case IMGUI::kStyleOnFocused: return m_OnFocused;
        default: return m_Normal;
    }
}

inline RectOffset& GUIStyle::GetRectOffset(int index)
{
    switch (index)
    {
        case IMGUI::kOffsetMargin: return m_Margin;
        case IMGUI::kOffsetPadding: return m_Padding;
        case IMGUI::kOffsetOverflow: return m_Overflow;
        default: return m_Border;
    }
}

template<>
struct SerializeTraits<GUIStyleState>
{
    static const char* GetTypeString() { return GUIStyleState::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 12 + 16;
    static constexpr bool kMightContainPPtr = true;
    template<class TransferFunction>
    static void Transfer(GUIStyleState& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

template<>
struct SerializeTraits<GUIStyle>
{
    static const char* GetTypeString() { return GUIStyle::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    // The name's length, eight states, four offsets, the font, three ints,
    // two bools with their padding, two ints, a vector, two floats, two bools with padding.
    static constexpr size_t kMinByteSize = 4 + 8 * (12 + 16) + 4 * 16 + 12 + 12 + 4 + 8 + 8 + 8 + 4;
    static constexpr bool kMightContainPPtr = true;
    template<class TransferFunction>
    static void Transfer(GUIStyle& data, TransferFunction& transfer) { data.Transfer(transfer); }
};
