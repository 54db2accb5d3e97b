#pragma once
// The built-in font as the built-in resources store it: "Arial.ttf", a
// dynamic font embedding the installed DejaVu Sans face (found through
// Platform/Fonts), its glyph cache texture (Alpha8, not readable) and its
// material, which draws with the built-in "Font.shader" (the texture's alpha
// times the vertex colour times "_Color", blended). Dynamic fonts render
// from it a character no face of their own has.
//
// Threads: main thread.

#include <vector>

class Object;
class SerializedFileWriter;

namespace BuiltinFonts
{
    // Makes the font, its texture and material under their local IDs of the
    // built-in resource table; they go into made (the caller destroys them).
    // False when DejaVu Sans is not installed or a class is not linked.
    bool AddTo(SerializedFileWriter& writer, std::vector<Object*>& made);
    // The built-in meshes, then the font: what the default resources hold beside the shaders.
    bool AddMeshesAndFontsTo(SerializedFileWriter& writer, std::vector<Object*>& made);
}
