// ZuvevEngine.Texture, ZuvevEngine.Texture2D and ZuvevEngine.RenderTexture.
#include "Runtime/Scripting/Bindings/TextureBindings.h"

#include <climits>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectCreation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Texture> TextureArgument;
typedef ReadOnlyScriptingObjectOfType<Texture2D> Texture2DArgument;
typedef ReadOnlyScriptingObjectOfType<RenderTexture> RenderTextureArgument;

LoadImageCompression GetLoadImageCompressionFor(const Texture2D& texture)
{
    int format = texture.HasImageData() ? texture.GetImageFormat() : texture.GetDataFormat();
    if (format == -1)
        format = kTexFormatARGB32;
    return format >= 10 && format <= 12 ? kLoadImageCompressed : kLoadImageUncompressed;
}

namespace
{
    // Toward zero; NaN reads as 0 and values beyond the int range as its ends,
    // since script code can pass any float.
    int TruncateToInt(float value)
    {
        if (!(value == value))
            return 0;
        if (value >= 2147483520.0F)
            return INT_MAX;
        if (value <= -2147483648.0F)
            return INT_MIN;
        return (int)value;
    }

    // The texture, when scripts may reach its pixels.
    Texture2D& ReadableTexture(Texture2DArgument self)
    {
        Texture2D& texture = self.GetReference();
        if (!texture.IsReadable())
            Scripting::RaiseMonoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. "
                                          "You can make the texture readable in the Texture Import Settings.",
                                          texture.GetName());
        return texture;
    }
}

static int Texture_CUSTOM_Internal_GetWidth(TextureArgument texture) { return texture->GetDataWidth(); }
static int Texture_CUSTOM_Internal_GetHeight(TextureArgument texture) { return texture->GetDataHeight(); }

static void Texture2D_CUSTOM_Internal_Create(ScriptingObjectOfType<Texture2D> self, int width, int height, int format, bool mipmap,
                                             bool linear, void* nativeTexture)
{
    Texture2D* texture = CreateEngineObjectForScriptObject(self, [&](Texture2D& created) {
        if (!created.InitTexture(width, height, format, mipmap ? 1 : 0, 1, -1, (intptr_t)nativeTexture))
            return false;
        created.SetStoredColorSpace(linear ? kTexColorSpaceLinear : kTexColorSpaceSRGB);
        return true;
    });
    if (texture == nullptr)
        Scripting::RaiseMonoException("Failed to create texture because of invalid parameters.");
}

static ScriptingObjectPtr Texture2D_Get_Custom_PropWhiteTexture() { return Scripting::ScriptingWrapperFor(builtintex::GetWhiteTexture()); }

static void Texture2D_CUSTOM_INTERNAL_CALL_SetPixel(Texture2DArgument self, int x, int y, const ColorRGBAf* color)
{
    ReadableTexture(self).SetPixel(0, x, y, *color);
}

static void Texture2D_CUSTOM_INTERNAL_CALL_GetPixelBilinear(Texture2DArgument self, float u, float v, ColorRGBAf* result)
{
    *result = ReadableTexture(self).GetPixelBilinear(0, u, v);
}

static bool Texture2D_CUSTOM_LoadImage(Texture2DArgument self, ScriptingArrayPtr data, bool markNonReadable)
{
    Texture2D& texture = self.GetReference();
    const int size = GetScriptingArraySize(data);
    const void* bytes = size > 0 ? scripting_array_element_ptr(data, 0, 1) : nullptr;
    return LoadMemoryBufferIntoTexture(texture, bytes, (size_t)size, GetLoadImageCompressionFor(texture), markNonReadable);
}

static void Texture2D_CUSTOM_Apply(Texture2DArgument self, bool updateMipmaps, bool makeNoLongerReadable)
{
    ReadableTexture(self).Apply(updateMipmaps, makeNoLongerReadable);
}

static void Texture2D_CUSTOM_INTERNAL_CALL_ReadPixels(Texture2DArgument self, const Rectf* source, int destX, int destY, bool recalculateMipMaps)
{
    Texture2D& texture = ReadableTexture(self);
    if (!Texture2D::s_ScreenReadAllowed)
        Scripting::RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture without proper crossdomain.xml authorization");
    texture.ReadPixels(0, TruncateToInt(source->x), TruncateToInt(source->y), TruncateToInt(source->width), TruncateToInt(source->height), destX, destY,
                       IsGfxDevice() && GetGfxDevice().GetInvertProjectionMatrix(), recalculateMipMaps);
}

static ScriptingArrayPtr Texture2D_CUSTOM_EncodeToPNG(Texture2DArgument self)
{
    Texture2D& texture = ReadableTexture(self);
    std::vector<uint8_t> encoded;
    if (!texture.EncodeToPNG(encoded))
        return nullptr;
    ScriptingArrayPtr array = scripting_array_new(GetScriptingManager().GetCommonClasses().byte, 1, encoded.size());
    if (!encoded.empty())
        std::memcpy(scripting_array_element_ptr(array, 0, 1), encoded.data(), encoded.size());
    return array;
}

static int RenderTexture_CUSTOM_Internal_GetWidth(RenderTextureArgument texture) { return texture->GetWidth(); }
static int RenderTexture_CUSTOM_Internal_GetHeight(RenderTextureArgument texture) { return texture->GetHeight(); }

static void RenderTexture_Set_Custom_PropActive(RenderTextureArgument texture)
{
    // A null or destroyed texture selects the default target.
    RenderTexture::SetActive(texture.GetPtr(), 0, -1, 0);
}

ZUVEV_BINDING(ZuvevEngine_Texture_Internal_GetWidth, "ZuvevEngine.Texture::Internal_GetWidth", &Texture_CUSTOM_Internal_GetWidth)
ZUVEV_BINDING(ZuvevEngine_Texture_Internal_GetHeight, "ZuvevEngine.Texture::Internal_GetHeight", &Texture_CUSTOM_Internal_GetHeight)
ZUVEV_BINDING(ZuvevEngine_Texture2D_Internal_Create, "ZuvevEngine.Texture2D::Internal_Create", &Texture2D_CUSTOM_Internal_Create)
ZUVEV_BINDING(ZuvevEngine_Texture2D_get_whiteTexture, "ZuvevEngine.Texture2D::get_whiteTexture", &Texture2D_Get_Custom_PropWhiteTexture)
ZUVEV_BINDING(ZuvevEngine_Texture2D_INTERNAL_CALL_SetPixel, "ZuvevEngine.Texture2D::INTERNAL_CALL_SetPixel", &Texture2D_CUSTOM_INTERNAL_CALL_SetPixel)
ZUVEV_BINDING(ZuvevEngine_Texture2D_INTERNAL_CALL_GetPixelBilinear, "ZuvevEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear", &Texture2D_CUSTOM_INTERNAL_CALL_GetPixelBilinear)
ZUVEV_BINDING(ZuvevEngine_Texture2D_LoadImage, "ZuvevEngine.Texture2D::LoadImage", &Texture2D_CUSTOM_LoadImage)
ZUVEV_BINDING(ZuvevEngine_Texture2D_Apply, "ZuvevEngine.Texture2D::Apply", &Texture2D_CUSTOM_Apply)
ZUVEV_BINDING(ZuvevEngine_Texture2D_INTERNAL_CALL_ReadPixels, "ZuvevEngine.Texture2D::INTERNAL_CALL_ReadPixels", &Texture2D_CUSTOM_INTERNAL_CALL_ReadPixels)
ZUVEV_BINDING(ZuvevEngine_Texture2D_EncodeToPNG, "ZuvevEngine.Texture2D::EncodeToPNG", &Texture2D_CUSTOM_EncodeToPNG)
ZUVEV_BINDING(ZuvevEngine_RenderTexture_Internal_GetWidth, "ZuvevEngine.RenderTexture::Internal_GetWidth", &RenderTexture_CUSTOM_Internal_GetWidth)
ZUVEV_BINDING(ZuvevEngine_RenderTexture_Internal_GetHeight, "ZuvevEngine.RenderTexture::Internal_GetHeight", &RenderTexture_CUSTOM_Internal_GetHeight)
ZUVEV_BINDING(ZuvevEngine_RenderTexture_set_active, "ZuvevEngine.RenderTexture::set_active", &RenderTexture_Set_Custom_PropActive)
