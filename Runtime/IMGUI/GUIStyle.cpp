#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/GUITexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIUtils.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace
{
    const int kHideFlagsBuiltin = 61;
    // Position, colour and the first texture coordinate.
    const unsigned kTextChannelMask = 13;

    int s_DefaultFont = 0;
    int s_BuiltinFont = 0;
    Vector2f s_IconSize(0.0f, 0.0f);

    // Materials live for the whole run; kept by instance ID so that a
    // destroyed one (tests unloading the built-in resources) is made anew.
    int s_BlendMaterial = 0;
    int s_TextMaterial = 0;

    Zuvev::Material* GetOrMakeMaterial(int& id, const char* shaderName)
    {
        if (Zuvev::Material* material = dynamic_cast<Zuvev::Material*>(Object::IDToPointer(id)))
            return material;
        id = 0;
        Shader* shader = GetBuiltinResource<Shader>(shaderName);
        if (shader == nullptr)
            return nullptr;
        Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, kHideFlagsBuiltin);
        id = material->GetInstanceID();
        InitializeGUIClipTexture();
        return material;
    }

    bool HasBackground(const GUIStyleState& styleState) { return (Texture2D*)styleState.m_Background != nullptr; }

    ColorRGBAf DisabledAlpha(const GUIState& state, ColorRGBAf color)
    {
        if (state.m_OnGUIState.m_Enabled == 0)
            color.a *= 0.5f;
        return color;
    }

    float Snap(float value) { return std::floor(value + 0.5f); }

    std::u16string ToU16(const UTF16String& text) { return std::u16string((const char16_t*)text.text, (size_t)text.length); }
}

Zuvev::Material* GetGUIBlendMaterial() { return GetOrMakeMaterial(s_BlendMaterial, "Internal-GUITextureClip.shader"); }
Zuvev::Material* GetGUITextMaterial() { return GetOrMakeMaterial(s_TextMaterial, "Internal-GUITextureClipText.shader"); }

void ReleaseGUIMaterials()
{
    for (int* id : { &s_BlendMaterial, &s_TextMaterial })
    {
        if (Object* material = Object::IDToPointer(*id))
            DestroySingleObject(material);
        *id = 0;
    }
}

void DrawClippedTexture(const Rectf& rect, Texture* texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder, const ColorRGBAf& color)
{
    DrawGUITexture(rect, texture, leftBorder, rightBorder, topBorder, bottomBorder, ColorRGBA32(color), GetGUIBlendMaterial());
}

namespace IMGUI
{
    float TextAnchorHorizontalFactor(int anchor)
    {
        if (anchor < 0 || anchor > 8)
            return 0.0f;
        return (anchor % 3) * 0.5f;
    }

    float TextAnchorVerticalFactor(int anchor)
    {
        if (anchor < 0 || anchor > 8)
            return 0.0f;
        return (anchor / 3) * 0.5f;
    }

    TextRenderingPrivate::TextMeshGenerator* GetGenerator(const Rectf& rect, const GUIContent& content, TextRendering::Font* font, int anchor,
                                                          bool wordWrap, bool richText, const ColorRGBA32& color, float pixelsPerPoint,
                                                          int fontSize, int fontStyle, int imagePosition)
    {
        const TextRendering::ITextRendering* text = TextRendering::GetITextRendering();
        if (text == nullptr)
            return nullptr;
        float wrapWidth = 0.0f;
        if (wordWrap)
        {
            if (imagePosition == kImageOnly)
                return nullptr;
            wrapWidth = rect.width;
            Texture* image = content.m_Image;
            if (imagePosition == kImageLeft && image != nullptr)
            {
                const Vector2f icon = GUIStyle::GetIconSize();
                if (icon.x != 0.0f && icon.y != 0.0f)
                    wrapWidth -= icon.x;
                else if (image->GetDataWidth() > 0 && image->GetDataHeight() > 0)
                {
                    const float scale = std::clamp(std::min(rect.width / image->GetDataWidth(), rect.height / image->GetDataHeight()), 0.0f, 1.0f);
                    wrapWidth -= Snap(image->GetDataWidth() * scale);
                }
            }
        }
        return text->TMGenGet(content.m_Text, font, anchor, 3, wrapWidth, 16.0f, 1.0f, richText, true, color, pixelsPerPoint, fontSize, fontStyle);
    }
}

TextRendering::Font* GUIStyle::GetBuiltinFont()
{
    if (TextRendering::Font* font = dynamic_cast<TextRendering::Font*>(Object::IDToPointer(s_BuiltinFont)))
        return font;
    s_BuiltinFont = 0;
    TextRendering::Font* font = GetBuiltinResource<TextRendering::Font>("Arial.ttf");
    if (font == nullptr)
    {
        ErrorString("Couldn't load default font or font material!");
        return nullptr;
    }
    s_BuiltinFont = font->GetInstanceID();
    return font;
}

void GUIStyle::SetDefaultFont(TextRendering::Font* font) { s_DefaultFont = font != nullptr ? font->GetInstanceID() : 0; }

TextRendering::Font* GUIStyle::GetCurrentFont() const
{
    if (TextRendering::Font* font = m_Font)
        return font;
    if (TextRendering::Font* font = PPtr<TextRendering::Font>(s_DefaultFont))
        return font;
    return GetBuiltinFont();
}

void GUIStyle::SetIconSize(const Vector2f& size) { s_IconSize = size; }
Vector2f GUIStyle::GetIconSize() { return s_IconSize; }

TextRenderingPrivate::TextMeshGenerator* GUIStyle::GetGenerator(const GUIState& state, const Rectf& rect, const GUIContent& content) const
{
    const OnGUIState& gui = state.m_OnGUIState;
    const ColorRGBAf color = DisabledAlpha(state, gui.m_Color * gui.m_ContentColor * m_Normal.m_TextColor);
    return GetGenerator(state, rect, content, ColorRGBA32(color));
}

TextRenderingPrivate::TextMeshGenerator* GUIStyle::GetGenerator(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                                                const ColorRGBA32& color) const
{
    // No font is asked for without the text module: nothing would use it.
    if (TextRendering::GetITextRendering() == nullptr)
        return nullptr;
    return IMGUI::GetGenerator(GetContentRect(rect), content, GetCurrentFont(), m_Alignment, m_WordWrap, m_RichText, color,
                               state.m_PixelsPerPoint, m_FontSize, m_FontStyle, m_ImagePosition);
}

void GUIStyle::RenderText(const Rectf& rect, TextRenderingPrivate::TextMeshGenerator& generator, const ColorRGBAf& color, TextRendering::Font* font)
{
    const TextRendering::ITextRendering* text = TextRendering::GetITextRendering();
    Zuvev::Material* material = GetGUITextMaterial();
    Mesh* mesh = generator.GetMesh();
    if (text == nullptr || material == nullptr || mesh == nullptr)
        return;
    static const DadedoRoz::FastPropertyName kColor("_Color");
    static const DadedoRoz::FastPropertyName kMainTex("_MainTex");
    material->SetColor(kColor, color);
    if (font != nullptr)
        material->SetTexture(kMainTex, font->GetTexture());

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Vector2f offset = text->TMGenGetTextOffset(&generator, rect);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    device.SetViewMatrix(view);
    device.SetWorldMatrix(Matrix4x4f());
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const ChannelAssigns* channels = material->SetPassSlow(pass, GetSharedPassContext(), subShader))
            DrawUtil::DrawTextMeshRaw(*channels, *mesh, kTextChannelMask);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void GUIStyle::CalcContentRects(const Rectf& r, Vector2f image, Vector2f textSize, int imagePosition, int anchor, const Vector2f& offset,
                                Rectf& imageRect, Rectf& textRect, Vector2f& contentSize)
{
    imageRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    textRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    contentSize = Vector2f(0.0f, 0.0f);
    if (imagePosition < IMGUI::kImageLeft || imagePosition > IMGUI::kTextOnly)
        return;

    if (imagePosition != IMGUI::kTextOnly && image.x > 0.0f)
    {
        if (s_IconSize.x != 0.0f && s_IconSize.y != 0.0f)
            image = s_IconSize;
        else
        {
            float scale;
            if (imagePosition == IMGUI::kImageLeft)
                scale = std::clamp(std::min((r.width - textSize.x) / image.x, r.height / image.y), 0.0f, 1.0f);
            else if (imagePosition == IMGUI::kImageAbove)
                scale = std::clamp(std::min(r.width / image.x, (r.height - textSize.y) / image.y), 0.0f, 1.0f);
            else
                scale = std::min(std::min(r.width / image.x, r.height / image.y), 1.0f);
            image = Vector2f(Snap(image.x * scale), Snap(image.y * scale));
        }
    }

    float w = 0.0f, h = 0.0f;
    switch (imagePosition)
    {
        case IMGUI::kImageLeft: w = image.x + textSize.x; h = std::max(image.y, textSize.y); break;
        case IMGUI::kImageAbove: w = std::max(image.x, textSize.x); h = image.y + textSize.y; break;
        case IMGUI::kImageOnly: w = image.x; h = image.y; break;
        default: w = textSize.x; h = textSize.y; break;
    }
    contentSize = Vector2f(w, h);

    const float x = Snap(r.x + IMGUI::TextAnchorHorizontalFactor(anchor) * (r.width - w) + offset.x);
    const float y = Snap(r.y + IMGUI::TextAnchorVerticalFactor(anchor) * (r.height - h) + offset.y);
    switch (imagePosition)
    {
        case IMGUI::kImageLeft:
            if (image.x > 0.0f)
                imageRect = Rectf(x, y + (h - image.y) * 0.5f, image.x, image.y);
            if (textSize.x > 0.0f)
                textRect = Rectf(image.x > 0.0f ? x + image.x + 1.0f : x, y + (h - textSize.y) * 0.5f, textSize.x, textSize.y);
            break;
        case IMGUI::kImageAbove:
            if (image.x > 0.0f)
                imageRect = Rectf(Snap(x + (w - image.x) * 0.5f), y, image.x, image.y);
            if (textSize.x > 0.0f)
                textRect = Rectf(Snap(x + (w - textSize.x) * 0.5f), y + image.y, textSize.x, textSize.y);
            break;
        case IMGUI::kImageOnly:
            if (image.x > 0.0f)
                imageRect = Rectf(Snap(x + (w - image.x) * 0.5f), y, image.x, image.y);
            break;
        default:
            if (textSize.x > 0.0f)
                textRect = Rectf(x, y, textSize.x, textSize.y);
            break;
    }
}

GUIStyleState& GUIStyle::GetGUIStyleState(const GUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    const bool enabled = state.m_OnGUIState.m_Enabled != 0;
    GUIStyleState& hover = on ? m_OnHover : m_Hover;
    GUIStyleState& focused = on ? m_OnFocused : m_Focused;
    GUIStyleState& active = on ? m_OnActive : m_Active;

    GUIStyleState* candidate = nullptr;
    if (isHover && HasBackground(hover))
        candidate = &hover;
    if (hasKeyboardFocus)
    {
        if (HasBackground(focused))
            candidate = &focused;
        else if (HasBackground(hover))
            candidate = &hover;
    }
    if (isHover && isActive && HasBackground(active))
        candidate = &active;

    if (!on)
        return enabled && candidate != nullptr ? *candidate : m_Normal;
    if (enabled && candidate != nullptr)
        return *candidate;
    return HasBackground(m_OnNormal) ? m_OnNormal : m_Normal;
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on)
{
    const InputEvent& event = state.GetCurrentEvent();
    const int hot = state.m_EternalGUIState->m_HotControl;
    const bool enabled = state.m_OnGUIState.m_Enabled != 0;
    const bool inside = rect.Contains(event.mousePosition.x, event.mousePosition.y);
    bool isHover = false;
    const bool insideClip = inside && state.m_GUIClipState.IsMouseInsideClip();
    if (insideClip)
    {
        isHover = hot == controlID || hot == 0;
        state.m_MouseUsed = 1;
    }
    const bool isActive = hot == controlID && enabled && inside;
    const bool hasKeyboardFocus =
        state.m_MultiFrameGUIState.m_KeyboardControl == controlID && enabled && state.m_OnGUIState.m_ShowKeyboardControl != 0;

    Draw(state, rect, content, isHover, isActive, on, hasKeyboardFocus);

    if (content.m_Tooltip.length > 0)
    {
        if (hot == controlID || insideClip || isActive)
            state.m_OnGUIState.SetMouseTooltip(ToU16(content.m_Tooltip));
        if (hasKeyboardFocus)
            state.m_OnGUIState.SetKeyTooltip(ToU16(content.m_Tooltip));
    }
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    const float w = m_FixedWidth != 0.0f ? m_FixedWidth : rect.width;
    const float h = m_FixedHeight != 0.0f ? m_FixedHeight : rect.height;
    const float x0 = Snap(rect.x), y0 = Snap(rect.y), x1 = Snap(rect.x + w), y1 = Snap(rect.y + h);
    const Rectf& visible = state.m_GUIClipState.GetVisibleRect();
    // Only vertical culling: long lists scroll vertically; the clip
    // texture cuts whatever lies beside the visible area.
    if (y1 < visible.y || y0 > visible.y + visible.height)
        return;
    const Rectf snapped(x0, y0, x1 - x0, y1 - y0);
    const GUIStyleState& styleState = GetGUIStyleState(state, isHover && state.m_EternalGUIState->m_AllowHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, snapped, styleState);
    DrawContent(state, snapped, content, styleState);
}

void GUIStyle::DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& styleState)
{
    SetGUIClipRect(state.m_GUIClipState.GetVisibleRect());
    Texture2D* background = styleState.m_Background;
    if (background == nullptr)
        return;
    const OnGUIState& gui = state.m_OnGUIState;
    const Rectf destination(rect.x - m_Overflow.left, rect.y - m_Overflow.top, rect.width + m_Overflow.HorizontalSize(),
                            rect.height + m_Overflow.VerticalSize());
    DrawClippedTexture(destination, background, m_Border.left, m_Border.right, m_Border.top, m_Border.bottom,
                       DisabledAlpha(state, gui.m_Color * gui.m_BackgroundColor));
}

void GUIStyle::DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleState& styleState)
{
    const OnGUIState& gui = state.m_OnGUIState;
    const ColorRGBAf textColor = DisabledAlpha(state, styleState.m_TextColor * gui.m_Color * gui.m_ContentColor);

    TextRenderingPrivate::TextMeshGenerator* generator = nullptr;
    Vector2f textSize(0.0f, 0.0f);
    if (m_ImagePosition != IMGUI::kImageOnly && content.m_Text.length > 0)
    {
        generator = GetGenerator(state, rect, content, ColorRGBA32(textColor));
        if (generator != nullptr)
            textSize = Vector2f(generator->GetBounds().width, generator->GetBounds().height);
    }
    Texture* image = m_ImagePosition != IMGUI::kTextOnly ? (Texture*)content.m_Image : nullptr;
    const Vector2f imageSize = image != nullptr ? Vector2f((float)image->GetDataWidth(), (float)image->GetDataHeight()) : Vector2f(0.0f, 0.0f);

    const Rectf contentRect = GetContentRect(rect);
    Rectf imageRect, textRect;
    Vector2f contentSize;
    CalcContentRects(contentRect, imageSize, textSize, m_ImagePosition, m_Alignment, m_ContentOffset, imageRect, textRect, contentSize);

    const Rectf& visible = state.m_GUIClipState.GetVisibleRect();
    bool clipped = false;
    if (m_TextClipping == IMGUI::kTextClip && (contentSize.x > contentRect.width || contentSize.y > contentRect.height))
    {
        Rectf clip(contentRect.x + m_ContentOffset.x + m_ClipOffset.x, contentRect.y + m_ContentOffset.y + m_ClipOffset.y, contentRect.width,
                   contentRect.height);
        clip.Clamp(visible);
        if (clip.width <= 0.0f || clip.height <= 0.0f)
            return;
        SetGUIClipRect(clip);
        clipped = true;
    }
    else
        SetGUIClipRect(visible);

    if (generator != nullptr && textRect.width != 0.0f)
        RenderText(textRect, *generator, textColor, GetCurrentFont());
    if (image != nullptr && imageRect.width != 0.0f)
        DrawClippedTexture(imageRect, image, 0, 0, 0, 0, DisabledAlpha(state, gui.m_Color * gui.m_ContentColor));
    if (clipped)
        SetGUIClipRect(visible);
}
