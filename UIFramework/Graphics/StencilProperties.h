#pragma once
// The material properties and the shader keyword through which the UI's
// stencil variants (StencilMaterial) set their stencil and colour-mask state
// and their alpha clip. The built-in UI shader declares them; the canvas's
// default material carries them. Header only, no dependencies, so that the
// engine side can name them too.

namespace ZuvevEngine::UI::StencilProperties
{
    inline constexpr const char kStencilRef[] = "_StencilRef";
    inline constexpr const char kStencilOperation[] = "_StencilPass";
    inline constexpr const char kStencilCompare[] = "_StencilTest";
    inline constexpr const char kStencilReadMask[] = "_StencilReadBits";
    inline constexpr const char kStencilWriteMask[] = "_StencilWriteBits";
    inline constexpr const char kColorMask[] = "_ColourWriteMask";
    // A float property, 1 with the alpha clip and 0 without.
    inline constexpr const char kAlphaClip[] = "_AlphaClipOn";
    inline constexpr const char kAlphaClipKeyword[] = "UI_ALPHA_CLIP_ON";

    // The six integer properties, in the order a material is checked for them.
    inline constexpr const char* const kStencilIntegers[] = {kStencilRef, kStencilOperation, kStencilCompare,
                                                             kStencilReadMask, kStencilWriteMask, kColorMask};
}
