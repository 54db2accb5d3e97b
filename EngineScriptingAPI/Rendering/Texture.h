#pragma once
// ZuvevEngine.Texture with Texture2D and RenderTexture: script wrappers of the
// engine's textures. Every member is one internal call; the checks and their
// messages are the engine's (pixel access, Apply, ReadPixels and EncodeToPNG
// raise for a texture that is not readable, and creating a texture with
// invalid parameters raises "Failed to create texture because of invalid
// parameters.").

#include <cstdint>

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    // Pixel formats by their stored codes.
    enum class TextureFormat : int32_t
    {
        Alpha8 = 1,
        ARGB4444 = 2,
        RGB24 = 3,
        RGBA32 = 4,
        ARGB32 = 5,
        RGB565 = 7,
        DXT1 = 10,
        DXT5 = 12,
    };

    class Texture : public Object
    {
        VU2RID_CLASS(Texture, Object)
    public:
        // The size of the texture's data in pixels.
        int32_t get_width();
        int32_t get_height();
    };

    class Texture2D : public Texture
    {
        VU2RID_CLASS(Texture2D, Texture)
    public:
        // ARGB32 with mip-maps, in gamma colour space.
        void Ctor(int32_t width, int32_t height);
        // In gamma colour space.
        void Ctor(int32_t width, int32_t height, TextureFormat format, bool mipmap);
        static void Internal_Create(Texture2D* self, int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear,
                                    void* nativeTexture);

        // The engine's built-in white texture.
        static Texture2D* get_whiteTexture();

        void SetPixel(int32_t x, int32_t y, Color color);
        Color GetPixelBilinear(float u, float v);

        // Decodes the PNG bytes into the texture (its new size); false, with the
        // placeholder image, for data that does not decode.
        bool LoadImage(Vu2Rid::ArrayOf<uint8_t> data, bool markNonReadable);
        bool LoadImage(Vu2Rid::ArrayOf<uint8_t> data) { return LoadImage(data, false); }

        void Apply(bool updateMipmaps, bool makeNoLongerReadable);
        void Apply() { Apply(true, false); }

        // Copies the rectangle of the active render target to (destX, destY),
        // recalculating the mip-maps.
        void ReadPixels(Rect source, int32_t destX, int32_t destY);

        // The image as PNG bytes; null when it cannot be encoded.
        Vu2Rid::ArrayOf<uint8_t> EncodeToPNG();
    };

    class RenderTexture : public Texture
    {
        VU2RID_CLASS(RenderTexture, Texture)
    public:
        int32_t get_width();
        int32_t get_height();
        // Null selects the default target (the back buffer).
        static void set_active(RenderTexture* value);
    };
}
