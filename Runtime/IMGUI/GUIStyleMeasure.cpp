// The measuring half of GUIStyle: content sizes for layout, character
// indices and cursor positions in a styled text, and text fields' cursors,
// selections and composition underlines.
#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIUtils.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace
{
    const float kMaxFontSize = 500.0f;
    const float kMinimumWrappedWidth = 32.0f;

    Vector2f BoundsSize(const TextRenderingPrivate::TextMeshGenerator* generator)
    {
        return generator != nullptr ? Vector2f(generator->GetBounds().width, generator->GetBounds().height) : Vector2f(0.0f, 0.0f);
    }

    void DrawSolid(const Rectf& rect, const ColorRGBAf& color)
    {
        DrawClippedTexture(rect, builtintex::GetWhiteTexture(), 0, 0, 0, 0, color);
    }
}

namespace IMGUI
{
    int GetSelectionRects(const Vector2f& p0, const Vector2f& p1, float lineHeight, const Rectf& content, Rectf rects[3])
    {
        if (p0.y == p1.y)
        {
            rects[0] = Rectf(p0.x, p0.y, p1.x - p0.x + 1.0f, lineHeight);
            return 1;
        }
        int count = 0;
        rects[count++] = Rectf(p0.x, p0.y, content.x + content.width - p0.x, lineHeight);
        rects[count++] = Rectf(content.x, p0.y + lineHeight, content.width, p1.y - p0.y - lineHeight);
        if (p1.x != content.x)
            rects[count++] = Rectf(content.x, p1.y, p1.x - content.x + 1.0f, lineHeight);
        return count;
    }
}

float GUIStyle::GetLineHeight() const
{
    // Without the text module no font is asked for: nothing would draw with it.
    if (TextRendering::GetITextRendering() == nullptr)
        return 0.0f;
    const TextRenderingPrivate::Font* font = static_cast<const TextRenderingPrivate::Font*>(GetCurrentFont());
    if (font == nullptr)
        return 0.0f;
    if (m_FontSize != 0 && font->m_FontSize != 0)
        return std::min((float)m_FontSize, kMaxFontSize) * font->m_LineSpacing / (float)font->m_FontSize;
    return font->m_LineSpacing;
}

Vector2f GUIStyle::DoCalcSize(const GUIState& state, const GUIContent& content, Vector2f c) const
{
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);

    Vector2f t(0.0f, 0.0f);
    if (m_ImagePosition != IMGUI::kImageOnly && content.m_Text.length > 0)
        t = BoundsSize(GetGenerator(state, Rectf(0.0f, 0.0f, 0.0f, 0.0f), content));
    Texture* texture = m_ImagePosition != IMGUI::kTextOnly ? (Texture*)content.m_Image : nullptr;
    Vector2f image = texture != nullptr ? Vector2f((float)texture->GetDataWidth(), (float)texture->GetDataHeight()) : Vector2f(0.0f, 0.0f);

    // A width set to a limit scales the height with it.
    const auto limitWidth = [&image](float width) {
        if (image.x != 0.0f)
            image.y *= width / image.x;
        image.x = width;
    };
    const auto limitHeight = [&image](float height) {
        if (image.y != 0.0f)
            image.x *= height / image.y;
        image.y = height;
    };

    Vector2f size(0.0f, 0.0f);
    switch (m_ImagePosition)
    {
        case IMGUI::kImageLeft:
            if (image.x > 0.0f)
            {
                const Vector2f icon = GetIconSize();
                if (icon.x != 0.0f && icon.y != 0.0f)
                    image = icon;
                const bool tooWide = c.x > 0.0f && t.x + image.x > c.x;
                if (c.y > 0.0f && image.y > c.y && tooWide)
                {
                    if (c.y / image.y < c.x / image.x)
                        limitHeight(c.y);
                    else
                        limitWidth(c.x - t.x);
                }
                else if (c.y > 0.0f && image.y > c.y)
                    limitHeight(c.y);
                else if (tooWide)
                    limitWidth(c.x - t.x);
            }
            size = Vector2f(t.x + image.x, std::max(t.y, image.y));
            break;
        case IMGUI::kImageAbove:
            if (image.y > 0.0f)
            {
                const bool tooHigh = c.y > 0.0f && t.y + image.y > c.y;
                if (tooHigh && c.x > 0.0f && image.x > c.x)
                {
                    if (c.y / image.y < c.x / image.x)
                        limitHeight(c.y - t.y);
                    else
                        limitWidth(c.x);
                }
                else if (tooHigh)
                    limitHeight(c.y - t.y);
                else if (c.x > 0.0f && t.x > c.x)
                    limitWidth(c.x);
            }
            size = Vector2f(std::max(t.x, image.x), t.y + image.y);
            break;
        case IMGUI::kImageOnly: size = image; break;
        case IMGUI::kTextOnly: size = t; break;
        default: break;
    }
    if (content.m_Text.length == 0 && content.m_Image.IsNull() && m_ImagePosition != IMGUI::kImageOnly)
        size.y = GetLineHeight();

    return Vector2f(m_FixedWidth != 0.0f ? m_FixedWidth : size.x + m_Padding.HorizontalSize(),
                    m_FixedHeight != 0.0f ? m_FixedHeight : size.y + m_Padding.VerticalSize());
}

float GUIStyle::CalcHeight(const GUIState& state, const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    const float text = content.m_Text.length > 0 ? BoundsSize(GetGenerator(state, Rectf(0.0f, 0.0f, width, 1000.0f), content)).y : 0.0f;
    Texture* texture = content.m_Image;
    const float image = texture != nullptr ? (float)texture->GetDataHeight() : 0.0f;
    float height = 0.0f;
    switch (m_ImagePosition)
    {
        case IMGUI::kImageLeft: height = std::max(text, image); break;
        case IMGUI::kImageAbove: height = text + image; break;
        case IMGUI::kImageOnly: height = image; break;
        case IMGUI::kTextOnly: height = text; break;
        default: break;
    }
    return height + m_Padding.VerticalSize();
}

void GUIStyle::CalcMinMaxWidth(const GUIState& state, const GUIContent& content, float& minimum, float& maximum) const
{
    if (m_FixedWidth != 0.0f)
    {
        minimum = maximum = m_FixedWidth;
        return;
    }
    float text = 0.0f;
    if (content.m_Text.length > 0 && TextRendering::GetITextRendering() != nullptr)
        text = BoundsSize(IMGUI::GetGenerator(Rectf(0.0f, 0.0f, 0.0f, 0.0f), content, GetCurrentFont(), m_Alignment, false, m_RichText,
                                              ColorRGBA32(255, 255, 255, 255), state.m_PixelsPerPoint, m_FontSize, m_FontStyle,
                                              m_ImagePosition))
                   .x;
    maximum = text;
    minimum = m_WordWrap ? std::min(text, kMinimumWrappedWidth) : text;
    if (Texture* texture = content.m_Image)
    {
        const float image = (float)texture->GetDataWidth();
        switch (m_ImagePosition)
        {
            case IMGUI::kImageOnly: minimum = maximum = image; break;
            case IMGUI::kImageAbove:
                minimum = std::max(minimum, image);
                maximum = std::max(maximum, image);
                break;
            case IMGUI::kImageLeft:
                minimum += image;
                maximum += image;
                break;
            default: break;
        }
    }
    minimum += m_Padding.HorizontalSize();
    maximum += m_Padding.HorizontalSize();
}

int GUIStyle::GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const
{
    const TextRendering::ITextRendering* module = TextRendering::GetITextRendering();
    if (module == nullptr)
        return 0;
    return module->FontGetNumCharactersThatFitWithinWidth(GetCurrentFont(), text, width - m_Padding.HorizontalSize(), m_FontSize,
                                                          (unsigned)m_FontStyle);
}

Vector2f GUIStyle::GetCursorPixelPosition(const GUIState& state, const Rectf& rect, const GUIContent& content, int index) const
{
    TextRenderingPrivate::TextMeshGenerator* generator = GetGenerator(state, rect, content);
    if (generator == nullptr)
        return Vector2f(0.0f, 0.0f);
    const Vector2f position = TextRendering::GetITextRendering()->TMGenGetCursorPosition(generator, GetContentRect(rect), index);
    return position + m_ContentOffset + m_ClipOffset;
}

int GUIStyle::GetCursorStringIndex(const GUIState& state, const Rectf& rect, const GUIContent& content, const Vector2f& point) const
{
    TextRenderingPrivate::TextMeshGenerator* generator = GetGenerator(state, rect, content);
    if (generator == nullptr)
        return 0;
    return TextRendering::GetITextRendering()->TMGenGetCursorIndexAtPosition(generator, GetContentRect(rect), point - m_ContentOffset - m_ClipOffset);
}

void GUIStyle::DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int index, const ColorRGBAf& cursorColor)
{
    if (state.m_OnGUIState.m_Enabled == 0)
        return;
    const Vector2f position = GetCursorPixelPosition(state, rect, content, index) - m_ClipOffset;
    DrawSolid(Rectf(position.x, position.y, 1.0f, GetLineHeight()), cursorColor * state.m_OnGUIState.m_Color);
}

void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
                                     bool hasKeyboardFocus, bool drawSelectionAsComposition, int first, int last, const ColorRGBAf& cursorColor,
                                     const ColorRGBAf& selectionColor)
{
    const float w = m_FixedWidth != 0.0f ? m_FixedWidth : rect.width;
    const float h = m_FixedHeight != 0.0f ? m_FixedHeight : rect.height;
    const Rectf snapped(std::floor(rect.x + 0.5f), std::floor(rect.y + 0.5f), std::floor(w + 0.5f), std::floor(h + 0.5f));
    const GUIStyleState& styleState = GetGUIStyleState(state, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, snapped, styleState);
    if (hasKeyboardFocus)
    {
        if (drawSelectionAsComposition)
        {
            DrawTextUnderline(state, snapped, content, first, last, styleState);
            DrawTextSelection(state, snapped, content, last, last, cursorColor, selectionColor);
        }
        else
            DrawTextSelection(state, snapped, content, first, last, cursorColor, selectionColor);
    }
    DrawContent(state, snapped, content, styleState);
}

// The clip of selections and underlines: the visible rectangle, or with
// clipping the content rectangle within it, moved by the offsets. False
// when no content clip was set.
static bool SetSelectionClip(const GUIState& state, const GUIStyle& style, const Rectf& rect)
{
    const Rectf& visible = state.m_GUIClipState.GetVisibleRect();
    SetGUIClipRect(visible);
    if (style.m_TextClipping != IMGUI::kTextClip)
        return false;
    Rectf clip = style.GetContentRect(rect);
    clip.Clamp(visible);
    clip.x += style.m_ContentOffset.x + style.m_ClipOffset.x;
    clip.y += style.m_ContentOffset.y + style.m_ClipOffset.y;
    SetGUIClipRect(clip);
    return true;
}

void GUIStyle::DrawTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last, const ColorRGBAf& cursorColor,
                                 const ColorRGBAf& selectionColor)
{
    if (state.m_OnGUIState.m_Enabled == 0)
        return;
    const bool clipped = SetSelectionClip(state, *this, rect);
    const float lineHeight = GetLineHeight();
    const ColorRGBAf& guiColor = state.m_OnGUIState.m_Color;
    if (first == last)
    {
        const Vector2f position = GetCursorPixelPosition(state, rect, content, first) - m_ClipOffset;
        float x = position.x;
        // A cursor after the last character at the right edge stays inside the rectangle.
        if (first == content.m_Text.length && x >= rect.x + rect.width)
            x -= 1.0f;
        DrawSolid(Rectf(x, position.y, 1.0f, lineHeight), cursorColor * guiColor);
    }
    else
    {
        const Vector2f p0 = GetCursorPixelPosition(state, rect, content, std::min(first, last)) - m_ClipOffset;
        const Vector2f p1 = GetCursorPixelPosition(state, rect, content, std::max(first, last)) - m_ClipOffset;
        Rectf rects[3];
        const int count = IMGUI::GetSelectionRects(p0, p1, lineHeight, GetContentRect(rect), rects);
        const ColorRGBAf color = selectionColor * guiColor;
        for (int i = 0; i < count; ++i)
            DrawSolid(rects[i], color);
    }
    if (clipped)
        SetGUIClipRect(state.m_GUIClipState.GetVisibleRect());
}

void GUIStyle::DrawTextUnderline(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last, const GUIStyleState& styleState)
{
    if (state.m_OnGUIState.m_Enabled == 0)
        return;
    const bool clipped = SetSelectionClip(state, *this, rect);
    const OnGUIState& gui = state.m_OnGUIState;
    const ColorRGBAf color = styleState.m_TextColor * gui.m_Color * gui.m_ContentColor;
    const float lineHeight = GetLineHeight();
    const float thickness = std::max(0.03f * lineHeight, 1.0f);
    const Vector2f p0 = GetCursorPixelPosition(state, rect, content, std::min(first, last)) - m_ClipOffset;
    const Vector2f p1 = GetCursorPixelPosition(state, rect, content, std::max(first, last)) - m_ClipOffset;
    const Rectf contentRect = GetContentRect(rect);
    const float right = contentRect.x + contentRect.width;
    float x = p0.x, top = p0.y;
    // Lines are whole pixels apart; the bound stops a zero line height looping.
    const float step = std::max(std::ceil(lineHeight), 1.0f);
    while (top < p1.y - 0.01f)
    {
        DrawSolid(Rectf(x, top + 0.95f * lineHeight - thickness, right - x + 1.0f, thickness), color);
        x = contentRect.x;
        top += step;
    }
    DrawSolid(Rectf(x, top + 0.95f * lineHeight - thickness, p1.x - x + 1.0f, thickness), color);
    if (clipped)
        SetGUIClipRect(state.m_GUIClipState.GetVisibleRect());
}
