#include "Tools/DataWriter/BuiltinSkin.h"

#include <algorithm>

#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Tools/DataWriter/BuiltinCookies.h"
#include "Tools/DataWriter/BuiltinFonts.h"
#include "Tools/DataWriter/MadeObjects.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace BuiltinSkin
{
    const TextureEntry kTextures[kTextureCount] = {
        {"box", 11001},
        {"button active", 11002},
        {"button hover", 11003},
        {"button on hover", 11004},
        {"button on", 11005},
        {"button", 11006},
        {"horizontal scrollbar thumb", 11007},
        {"horizontal scrollbar", 11008},
        {"horizontalslider", 11009},
        {"slider thumb active", 11010},
        {"slider thumb", 11011},
        {"slidert humb hover", 11012},
        {"toggle active", 11013},
        {"toggle hover", 11014},
        {"toggle on hover", 11015},
        {"toggle on", 11016},
        {"toggle on active", 11017},
        {"toggle", 11018},
        {"vertical scrollbar thumb", 11019},
        {"vertical scrollbar", 11020},
        {"verticalslider", 11021},
        {"window on", 11022},
        {"window", 11023},
        {"textfield", 11024},
        {"textfield on", 11025},
        {"textfield hover", 11026},
    };
}

namespace
{
    enum Tex
    {
        kBox, kButtonActive, kButtonHover, kButtonOnHover, kButtonOn, kButton,
        kHScrollThumb, kHScroll, kHSlider, kThumbActive, kThumb, kThumbHover,
        kToggleActive, kToggleHover, kToggleOnHover, kToggleOn, kToggleOnActive, kToggle,
        kVScrollThumb, kVScroll, kVSlider, kWindowOn, kWindow, kTextField, kTextFieldOn, kTextFieldHover,
        kNone = -1
    };

    // A design: a square of side size, its outline, fill and top-edge
    // colours (0xRRGGBBAA) and whether it carries a check mark (toggles on).
    struct Design
    {
        int size;
        uint32_t outline, fill, top;
        bool mark;
    };
    const Design kDesigns[BuiltinSkin::kTextureCount] = {
        {12, 0x202020E0, 0x40404099, 0x50505099, false},  // box
        {12, 0x181818FF, 0x3A3A3AFF, 0x303030FF, false},  // button active
        {12, 0x202020FF, 0x707070FF, 0x8A8A8AFF, false},  // button hover
        {12, 0x202020FF, 0x6A7A9AFF, 0x8090B0FF, false},  // button on hover
        {12, 0x202020FF, 0x50607AFF, 0x68789AFF, false},  // button on
        {12, 0x202020FF, 0x5A5A5AFF, 0x747474FF, false},  // button
        {8, 0x202020FF, 0x6A6A6AFF, 0x808080FF, false},   // horizontal scrollbar thumb
        {8, 0x202020C0, 0x30303099, 0x30303099, false},   // horizontal scrollbar
        {8, 0x202020C0, 0x30303099, 0x30303099, false},   // horizontalslider
        {8, 0x101010FF, 0xB0B0B0FF, 0xC8C8C8FF, false},   // slider thumb active
        {8, 0x202020FF, 0x8A8A8AFF, 0xA0A0A0FF, false},   // slider thumb
        {8, 0x202020FF, 0x9C9C9CFF, 0xB4B4B4FF, false},   // slider thumb hover
        {12, 0x181818FF, 0x303030FF, 0x303030FF, false},  // toggle active
        {12, 0x202020FF, 0x505050FF, 0x606060FF, false},  // toggle hover
        {12, 0x202020FF, 0x505050FF, 0x606060FF, true},   // toggle on hover
        {12, 0x202020FF, 0x404040FF, 0x505050FF, true},   // toggle on
        {12, 0x181818FF, 0x303030FF, 0x303030FF, true},   // toggle on active
        {12, 0x202020FF, 0x404040FF, 0x505050FF, false},  // toggle
        {8, 0x202020FF, 0x6A6A6AFF, 0x808080FF, false},   // vertical scrollbar thumb
        {8, 0x202020C0, 0x30303099, 0x30303099, false},   // vertical scrollbar
        {8, 0x202020C0, 0x30303099, 0x30303099, false},   // verticalslider
        {24, 0x101010FF, 0x383838F0, 0x5A6A8AFF, false},  // window on
        {24, 0x101010FF, 0x383838F0, 0x4A4A4AFF, false},  // window
        {12, 0x101010FF, 0x202020FF, 0x181818FF, false},  // textfield
        {12, 0x5A6A9AFF, 0x202020FF, 0x181818FF, false},  // textfield on
        {12, 0x404040FF, 0x262626FF, 0x1E1E1EFF, false},  // textfield hover
    };

    ColorRGBA32 Unpack(uint32_t rgba) { return ColorRGBA32(uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)); }

    // Rows from the bottom, as textures store them: the corners are clear,
    // the outline one pixel wide, the row under the top outline lighter.
    bool Paint(Texture2D& texture, const Design& design)
    {
        const int n = design.size;
        if (!texture.InitTexture(n, n, kTexFormatRGBA32, 0, 1, 1, 0))
            return false;
        std::vector<ColorRGBA32> pixels(size_t(n) * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                const bool edgeX = x == 0 || x == n - 1, edgeY = y == 0 || y == n - 1;
                ColorRGBA32 c = Unpack(design.fill);
                if (edgeX && edgeY)
                    c = ColorRGBA32(0, 0, 0, 0);
                else if (edgeX || edgeY)
                    c = Unpack(design.outline);
                else if (y == n - 2)
                    c = Unpack(design.top);
                else if (design.mark && x >= n / 2 - 2 && x <= n / 2 + 1 && y >= n / 2 - 2 && y <= n / 2 + 1)
                    c = ColorRGBA32(0xE6, 0xE6, 0xE6, 0xFF);
                pixels[size_t(y) * n + x] = c;
            }
        texture.SetPixels32(0, pixels.data(), int(pixels.size()));
        texture.Apply(false, false);
        return true;
    }

    struct Offsets
    {
        int left, right, top, bottom;
    };

    // One built-in style: its field, backgrounds (normal, hover, active,
    // focused, on normal, on hover, on active, on focused), offsets and text.
    struct StyleDesign
    {
        ZuvevEngine::GUIStyle* ZuvevEngine::GUISkin::*field;
        const char* name;
        int backgrounds[8];
        Offsets border, margin, padding, overflow;
        int alignment;  // text anchor: 0 upper left ... 4 middle centre ... 8 lower right
        bool wordWrap;
        int clipping;
        int imagePosition;
        float fixedWidth, fixedHeight;
        bool stretchWidth, stretchHeight;
        float text;  // grey level of the normal text; hover and active are lighter
    };

    using S = ZuvevEngine::GUISkin;
    const StyleDesign kStyles[] = {
        {&S::m_box, "box", {kBox, kNone, kNone, kNone, kBox, kNone, kNone, kNone}, {4, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 4}, {0, 0, 0, 0}, 1, false, 0, 0, 0, 0, true, false, 0.8f},
        {&S::m_button, "button", {kButton, kButtonHover, kButtonActive, kButtonHover, kButtonOn, kButtonOnHover, kButtonActive, kButtonOnHover}, {4, 4, 4, 4}, {4, 4, 4, 4}, {6, 6, 3, 3}, {0, 0, 0, 0}, 4, false, 0, 0, 0, 0, true, false, 0.9f},
        {&S::m_toggle, "toggle", {kToggle, kToggleHover, kToggleActive, kToggleHover, kToggleOn, kToggleOnHover, kToggleOnActive, kToggleOnHover}, {4, 4, 4, 4}, {4, 4, 4, 4}, {16, 0, 3, 0}, {-1, 0, -4, 0}, 0, false, 0, 0, 0, 0, false, false, 0.9f},
        {&S::m_label, "label", {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {0, 0, 0, 0}, {4, 4, 4, 4}, {2, 2, 3, 3}, {0, 0, 0, 0}, 0, true, 0, 0, 0, 0, true, false, 0.9f},
        {&S::m_textField, "textfield", {kTextField, kTextFieldHover, kTextField, kTextFieldOn, kTextField, kTextFieldHover, kTextField, kTextFieldOn}, {3, 3, 3, 3}, {4, 4, 2, 2}, {3, 3, 1, 2}, {0, 0, 0, 0}, 0, false, 1, 0, 0, 0, true, false, 0.8f},
        {&S::m_textArea, "textarea", {kTextField, kTextFieldHover, kTextField, kTextFieldOn, kTextField, kTextFieldHover, kTextField, kTextFieldOn}, {3, 3, 3, 3}, {4, 4, 4, 4}, {3, 3, 3, 3}, {0, 0, 0, 0}, 0, true, 1, 0, 0, 0, true, false, 0.8f},
        {&S::m_window, "window", {kWindow, kNone, kNone, kWindowOn, kWindowOn, kNone, kNone, kWindowOn}, {6, 6, 14, 6}, {0, 0, 0, 0}, {8, 8, 18, 8}, {0, 0, 0, 0}, 1, false, 0, 0, 0, 0, true, false, 0.9f},
        {&S::m_horizontalSlider, "horizontalslider", {kHSlider, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {3, 3, 0, 0}, {4, 4, 4, 4}, {-1, -1, 0, 0}, {0, 0, -2, -3}, 0, false, 1, 2, 0, 12, true, false, 0.9f},
        {&S::m_horizontalSliderThumb, "horizontalsliderthumb", {kThumb, kThumbHover, kThumbActive, kThumbHover, kNone, kNone, kNone, kNone}, {3, 3, 3, 3}, {0, 0, 0, 0}, {5, 5, 0, 0}, {1, 1, 0, 0}, 0, false, 1, 2, 0, 12, false, false, 0.9f},
        {&S::m_verticalSlider, "verticalslider", {kVSlider, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {0, 0, 3, 3}, {4, 4, 4, 4}, {0, 0, -1, -1}, {-2, -3, 0, 0}, 0, false, 1, 0, 12, 0, false, true, 0.9f},
        {&S::m_verticalSliderThumb, "verticalsliderthumb", {kThumb, kThumbHover, kThumbActive, kThumbHover, kNone, kNone, kNone, kNone}, {3, 3, 3, 3}, {0, 0, 0, 0}, {0, 0, 5, 5}, {0, 0, 1, 1}, 0, false, 1, 2, 12, 0, false, false, 0.9f},
        {&S::m_horizontalScrollbar, "horizontalscrollbar", {kHScroll, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {3, 3, 3, 3}, {4, 4, 1, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false, 1, 2, 0, 12, true, false, 0.9f},
        {&S::m_horizontalScrollbarThumb, "horizontalscrollbarthumb", {kHScrollThumb, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {3, 3, 3, 3}, {0, 0, 0, 0}, {6, 6, 0, 0}, {0, 0, -1, 1}, 0, false, 1, 2, 0, 10, true, false, 0.9f},
        {&S::m_horizontalScrollbarLeftButton, "horizontalscrollbarleftbutton", {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false, 1, 0, 0, 0, true, false, 0.9f},
        {&S::m_horizontalScrollbarRightButton, "horizontalscrollbarrightbutton", {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false, 1, 0, 0, 0, true, false, 0.9f},
        {&S::m_verticalScrollbar, "verticalscrollbar", {kVScroll, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {3, 3, 3, 3}, {1, 4, 4, 4}, {0, 0, 1, 1}, {0, 0, 0, 0}, 0, false, 1, 2, 12, 0, false, true, 0.9f},
        {&S::m_verticalScrollbarThumb, "verticalscrollbarthumb", {kVScrollThumb, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {3, 3, 3, 3}, {0, 0, 0, 0}, {0, 0, 6, 6}, {-1, -1, 0, 0}, 0, false, 1, 2, 10, 0, false, true, 0.9f},
        {&S::m_verticalScrollbarUpButton, "verticalscrollbarupbutton", {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false, 1, 0, 0, 0, true, false, 0.9f},
        {&S::m_verticalScrollbarDownButton, "verticalscrollbardownbutton", {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false, 1, 0, 0, 0, true, false, 0.9f},
        {&S::m_ScrollView, "scrollview", {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false, 1, 0, 0, 0, true, false, 0.9f},
    };
    static_assert(sizeof(kStyles) / sizeof(kStyles[0]) == 20, "one design per built-in style");

    RectOffset Offset(const Offsets& o)
    {
        RectOffset r;
        r.left = o.left;
        r.right = o.right;
        r.top = o.top;
        r.bottom = o.bottom;
        return r;
    }

    ZuvevEngine::GUIStyle* MakeStyle(const StyleDesign& design, Texture2D* const* textures)
    {
        auto* style = Vu2Rid::New<ZuvevEngine::GUIStyle>();
        ::GUIStyle& native = *static_cast<::GUIStyle*>(style->m_NativePtr);
        native.m_Name = design.name;
        const float hot = std::min(1.0f, design.text + 0.1f);
        for (int i = 0; i < 8; ++i)
        {
            GUIStyleState& state = native.GetStyleState(i);
            if (design.backgrounds[i] != kNone)
                state.m_Background = PPtr<Texture2D>(textures[design.backgrounds[i]]);
            const float grey = i == IMGUI::kStyleNormal || i == IMGUI::kStyleOnNormal ? design.text : hot;
            state.m_TextColor = ColorRGBAf(grey, grey, grey, 1.0f);
        }
        native.m_Border = Offset(design.border);
        native.m_Margin = Offset(design.margin);
        native.m_Padding = Offset(design.padding);
        native.m_Overflow = Offset(design.overflow);
        native.m_Alignment = design.alignment;
        native.m_WordWrap = design.wordWrap;
        native.m_TextClipping = design.clipping;
        native.m_ImagePosition = design.imagePosition;
        native.m_FixedWidth = design.fixedWidth;
        native.m_FixedHeight = design.fixedHeight;
        native.m_StretchWidth = design.stretchWidth;
        native.m_StretchHeight = design.stretchHeight;
        return style;
    }
}

bool BuiltinSkin::Make(std::vector<Object*>& made, Objects& out)
{
    ScriptingClassPtr klass = scripting_class_from_fullname("", "ZuvevEngine", "GUISkin");
    if (klass == nullptr)
        return false;
    out.script = CreateMonoScriptFromScriptingType(klass);
    if (out.script == nullptr)
        return false;
    made.push_back(out.script);
    for (int i = 0; i < kTextureCount; ++i)
    {
        out.textures[i] = ProduceMadeObject<Texture2D>(made);
        if (out.textures[i] == nullptr || !Paint(*out.textures[i], kDesigns[i]))
            return false;
        out.textures[i]->SetName(kTextures[i].name);
    }
    out.skin = ProduceMadeObject<MonoBehaviour>(made);
    if (out.skin == nullptr)
        return false;
    out.skin->SetScript(PPtr<MonoScript>(out.script));
    auto* skin = static_cast<ZuvevEngine::GUISkin*>(out.skin->GetInstance());
    if (skin == nullptr)
        return false;
    out.skin->SetName("GameSkin");
    for (const StyleDesign& design : kStyles)
        skin->*design.field = MakeStyle(design, out.textures);
    skin->m_CustomStyles = Vu2Rid::ArrayOf<ZuvevEngine::GUIStyle*>::New(0);
    return true;
}

void BuiltinSkin::AddTo(SerializedFileWriter& writer, const Objects& objects)
{
    writer.AddObject(*objects.script, kScriptID);
    writer.AddObject(*objects.skin, kSkinID);
    for (int i = 0; i < kTextureCount; ++i)
        writer.AddObject(*objects.textures[i], kTextures[i].localID);
}

bool BuiltinSkin::AddTo(SerializedFileWriter& writer, std::vector<Object*>& made)
{
    Objects objects;
    if (!Make(made, objects))
        return false;
    AddTo(writer, objects);
    return true;
}

bool BuiltinSkin::AddBuiltinsTo(SerializedFileWriter& writer, std::vector<Object*>& made)
{
    return BuiltinFonts::AddMeshesAndFontsTo(writer, made) && BuiltinCookies::AddTo(writer, made) && AddTo(writer, made);
}
