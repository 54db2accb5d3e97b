#pragma once
// The built-in GUI skin "GameSkin/GameSkin.guiskin" as the built-in resources
// store it: a script component (11000) of the engine's script "GUISkin"
// (12001) whose twenty styles draw the project's own small bordered
// textures "GameSkin/..." (11001 to 11026, RGBA32, readable, point-sized
// designs made here: an outline, a fill and a lighter top edge). The skin's
// font is null, so its styles draw with the built-in "Arial.ttf". Written
// through the field serializer like any script asset.
//
// Needs the scripting runtime with the engine assembly loaded (a script
// manager over "ZuvevEngine.dll"). Threads: main thread.

#include <cstdint>
#include <vector>

class MonoBehaviour;
class MonoScript;
class Object;
class SerializedFileWriter;
class Texture2D;

namespace BuiltinSkin
{
    const int64_t kSkinID = 11000;
    const int64_t kScriptID = 12001;
    const int kTextureCount = 26;

    struct TextureEntry
    {
        const char* name;  // the resource name without "GameSkin/" and ".png"
        int64_t localID;
    };
    extern const TextureEntry kTextures[kTextureCount];

    struct Objects
    {
        MonoScript* script = nullptr;
        MonoBehaviour* skin = nullptr;  // its instance is a ZuvevEngine.GUISkin
        Texture2D* textures[kTextureCount] = {};
    };

    // Makes the script, the textures and the skin with its styles into out;
    // every object goes into made (the caller destroys them). False when the
    // engine assembly has no GUISkin or a texture cannot be made.
    bool Make(std::vector<Object*>& made, Objects& out);
    // Adds the objects under their local IDs.
    void AddTo(SerializedFileWriter& writer, const Objects& objects);
    // Make, then AddTo.
    bool AddTo(SerializedFileWriter& writer, std::vector<Object*>& made);
    // Everything the data writer puts beside the shaders into the built-in
    // resources: the meshes, the font, the light cookie and the skin.
    bool AddBuiltinsTo(SerializedFileWriter& writer, std::vector<Object*>& made);
}
