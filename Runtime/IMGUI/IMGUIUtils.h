#pragma once
// The native controls the script side's labels, boxes and buttons call
// (GUI.Label, GUI.Box, GUI.Button), and the drawing helpers styles share:
// the two GUI materials, clipped textures and text generators.
//
// Threads: main thread.

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class MonoBehaviour;
namespace Zuvev
{
    class Material;
}

// The material of "Internal-GUITextureClip.shader" (images, backgrounds) and
// of "Internal-GUITextureClipText.shader" (text); made on first use with the
// clip texture, null when the built-in shader is missing.
Zuvev::Material* GetGUIBlendMaterial();
Zuvev::Material* GetGUITextMaterial();
// Destroys both materials; the next use makes them anew (module clean-up, tests).
void ReleaseGUIMaterials();
// The texture into rect, a nine-slice with the borders as unscaled pixel
// insets, tinted, through the blend material under the current GUI clip.
void DrawClippedTexture(const Rectf& rect, Texture* texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder,
                        const ColorRGBAf& color);

// A script-side ZuvevEngine.GUIContent as the native content: text and
// tooltip borrow the script strings' characters (valid while the script
// object lives, for the current call), the image is its instance ID. A null
// content logs "GUIContent is null. Use GUIContent.none." and converts as empty.
void MonoGUIContentToNative(ScriptingObjectPtr managed, GUIContent& native);
// Into the one shared conversion target, valid until the next conversion.
GUIContent& MonoGUIContentToTempNative(ScriptingObjectPtr managed);
// The same with the prefix labels' own target.
GUIContent& MonoGUIContentToTempPrefixLabelNative(ScriptingObjectPtr managed);

// The built-in skin: entry index of the skin table, whose entry 0 is
// "GameSkin/GameSkin.guiskin" (a script component of the script "GUISkin")
// from the built-in resources, loaded (its script first) when the stored
// reference no longer resolves. Null for any other index and when the skin
// cannot be loaded (the resource lookup logs).
MonoBehaviour* GetBuiltinSkin(int index);
// The script object of the built-in skin; the skin mode is ignored.
ScriptingObjectPtr GetDefaultSkin(int skinMode);

namespace IMGUI
{
    // The cached text generator of the content's text laid out in rect
    // (already less padding); null without the text module or a font, and
    // for word-wrapped image-only content.
    TextRenderingPrivate::TextMeshGenerator* GetGenerator(const Rectf& rect, const GUIContent& content, TextRendering::Font* font, int anchor,
                                                          bool wordWrap, bool richText, const ColorRGBA32& color, float pixelsPerPoint,
                                                          int fontSize, int fontStyle, int imagePosition);

    // A text selection from cursor position p0 to p1 (y the lines' tops) as
    // rectangles: one on one line; else the first line's rest, the block of
    // whole lines between and, unless p1 starts its line, the last line's
    // start. Returns the count (1 to 3).
    int GetSelectionRects(const Vector2f& p0, const Vector2f& p1, float lineHeight, const Rectf& content, Rectf rects[3]);

    // True once per click: released over the button after pressing it, or
    // Space while it has keyboard focus; then the GUI state's changed flag is set.
    bool GUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style);
    // Draws on repaint; a tooltip shows while the mouse is over it.
    void GUILabel(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style);
}
