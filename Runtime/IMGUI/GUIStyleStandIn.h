#pragma once
// Stands in for the immediate-mode GUI's style until that subsystem lands:
// default construction, whole-value assignment and the serialized fields in
// their stored order, the nine references included (the eight state
// backgrounds, then the font). Nothing here draws or measures.

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class Object;

struct GUIStyleState
{
    PPtr<Object> background;
    ColorRGBAf textColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);

    static const char* GetTypeString() { return "GUIStyleState"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(background, "m_Background");
        transfer.Transfer(textColor, "m_TextColor");
    }
};

class GUIStyle
{
public:
    std::string name;
    GUIStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
    RectOffset border, margin, padding, overflow;
    PPtr<Object> font;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    int32_t textClipping = 0;
    int32_t imagePosition = 0;
    Vector2f contentOffset = Vector2f(0.0f, 0.0f);
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool stretchWidth = true;
    bool stretchHeight = false;

    static const char* GetTypeString() { return "GUIStyle"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        transfer.Transfer(normal, "m_Normal");
        transfer.Transfer(hover, "m_Hover");
        transfer.Transfer(active, "m_Active");
        transfer.Transfer(focused, "m_Focused");
        transfer.Transfer(onNormal, "m_OnNormal");
        transfer.Transfer(onHover, "m_OnHover");
        transfer.Transfer(onActive, "m_OnActive");
        transfer.Transfer(onFocused, "m_OnFocused");
        transfer.Transfer(border, "m_Border");
        transfer.Transfer(margin, "m_Margin");
        transfer.Transfer(padding, "m_Padding");
        transfer.Transfer(overflow, "m_Overflow");
        transfer.Transfer(font, "m_Font");
        transfer.Transfer(fontSize, "m_FontSize");
        transfer.Transfer(fontStyle, "m_FontStyle");
        transfer.Transfer(alignment, "m_Alignment");
        transfer.Transfer(wordWrap, "m_WordWrap");
        transfer.Transfer(richText, "m_RichText");
        transfer.Align();
        transfer.Transfer(textClipping, "m_TextClipping");
        transfer.Transfer(imagePosition, "m_ImagePosition");
        transfer.Transfer(contentOffset, "m_ContentOffset");
        transfer.Transfer(fixedWidth, "m_FixedWidth");
        transfer.Transfer(fixedHeight, "m_FixedHeight");
        transfer.Transfer(stretchWidth, "m_StretchWidth");
        transfer.Transfer(stretchHeight, "m_StretchHeight");
        transfer.Align();
    }
};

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
