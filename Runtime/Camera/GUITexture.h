#pragma once
// Textured screen rectangles of the legacy GUI and the immediate-mode GUI
// (selections, cursors, underlines, clipped textures): one quad, or a
// nine-slice of 16 vertices when any border is set, in screen pixels snapped
// to whole pixels, built inverted for a y-down screen (the bottom edge takes
// the bottom texture coordinate). Drawn from the dynamic vertex buffer in the
// GUI vertex format (position, colour, first texture-coordinate set) with
// the given material or the shared one of "Internal-GUITexture.shader".
//
// Threads: main thread.

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class Shader;
class ShaderPropertySheet;
class Texture;
namespace Zuvev
{
    class Material;
}

// Once: the built-in GUI texture shader and its shared material (hide
// flags 61). Null when the resource cannot be had.
void InitializeGUIShaders();
Zuvev::Material* GetGUITextureMaterial();
// Forgets the shared material and shader (at clean-up).
void CleanupGUIShaders();

// "_MainTex" as the texture; a 2D texture of a non-power-of-two data size
// that its device pads takes the data-to-GPU scale of its first drawn mip.
void HandleGUITextureProps(ShaderPropertySheet& properties, Texture* texture);

// Borders in pixels; all zero draws the plain quad. Null material: the
// shared one. A null texture logs "DrawGUITexture: texture is null"; an
// exhausted dynamic buffer draws nothing.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, const ColorRGBA32& color, Zuvev::Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder,
                    const ColorRGBA32& color, Zuvev::Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const ColorRGBA32& color, Zuvev::Material* material);
