#include "EngineScriptingAPI/Rendering/Texture.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class Texture;
class Texture2D;
class RenderTexture;

VU2RID_DESCRIBE(ZuvevEngine::Texture)
{
    VU2RID_METHOD(get_width);
    VU2RID_METHOD(get_height);
}
VU2RID_DESCRIBE(ZuvevEngine::Texture2D)
{
    c.Constructor<static_cast<void (Self::*)(int32_t, int32_t)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(int32_t, int32_t, ZuvevEngine::TextureFormat, bool)>(&Self::Ctor)>();
    VU2RID_PRIVATE_METHOD(Internal_Create);
    VU2RID_METHOD(get_whiteTexture);
    VU2RID_METHOD(SetPixel);
    VU2RID_METHOD(GetPixelBilinear);
    c.Method<static_cast<bool (Self::*)(Vu2Rid::ArrayOf<uint8_t>, bool)>(&Self::LoadImage)>("LoadImage");
    c.Method<static_cast<bool (Self::*)(Vu2Rid::ArrayOf<uint8_t>)>(&Self::LoadImage)>("LoadImage");
    c.Method<static_cast<void (Self::*)(bool, bool)>(&Self::Apply)>("Apply");
    c.Method<static_cast<void (Self::*)()>(&Self::Apply)>("Apply");
    VU2RID_METHOD(ReadPixels);
    VU2RID_METHOD(EncodeToPNG);
}
VU2RID_DESCRIBE(ZuvevEngine::RenderTexture)
{
    VU2RID_METHOD(get_width);
    VU2RID_METHOD(get_height);
    VU2RID_METHOD(set_active);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::Texture> TextureArgument;
    typedef ReadOnlyScriptingObjectOfType<::Texture2D> Texture2DArgument;
    typedef ReadOnlyScriptingObjectOfType<::RenderTexture> RenderTextureArgument;

    static_assert(sizeof(Color) == sizeof(ColorRGBAf) && sizeof(Rect) == sizeof(Rectf));

    int32_t Texture::get_width()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(TextureArgument), "ZuvevEngine.Texture::Internal_GetWidth(ZuvevEngine.Texture)")(Handle(this));
    }
    int32_t Texture::get_height()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(TextureArgument), "ZuvevEngine.Texture::Internal_GetHeight(ZuvevEngine.Texture)")(Handle(this));
    }

    void Texture2D::Ctor(int32_t width, int32_t height)
    {
        Super::Ctor();
        Internal_Create(this, width, height, TextureFormat::ARGB32, true, false, nullptr);
    }
    void Texture2D::Ctor(int32_t width, int32_t height, TextureFormat format, bool mipmap)
    {
        Super::Ctor();
        Internal_Create(this, width, height, format, mipmap, false, nullptr);
    }
    void Texture2D::Internal_Create(Texture2D* self, int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear,
                                    void* nativeTexture)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectOfType<::Texture2D>, int, int, int, bool, bool, void*),
                            "ZuvevEngine.Texture2D::Internal_Create(ZuvevEngine.Texture2D,System.Int32,System.Int32,ZuvevEngine.TextureFormat,"
                            "System.Boolean,System.Boolean,System.IntPtr)")(Handle(self), width, height, static_cast<int>(format), mipmap, linear,
                                                                            nativeTexture);
    }

    Texture2D* Texture2D::get_whiteTexture()
    {
        return Detail::Wrapper<Texture2D>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(), "ZuvevEngine.Texture2D::get_whiteTexture()")());
    }

    void Texture2D::SetPixel(int32_t x, int32_t y, Color color)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Texture2DArgument, int, int, const ColorRGBAf*),
                            "ZuvevEngine.Texture2D::INTERNAL_CALL_SetPixel(ZuvevEngine.Texture2D,System.Int32,System.Int32,ZuvevEngine.Color&)")(
            Handle(this), x, y, reinterpret_cast<const ColorRGBAf*>(&color));
    }
    Color Texture2D::GetPixelBilinear(float u, float v)
    {
        Color result;
        ZUVEV_INTERNAL_CALL(void (*)(Texture2DArgument, float, float, ColorRGBAf*),
                            "ZuvevEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear(ZuvevEngine.Texture2D,System.Single,System.Single,ZuvevEngine.Color&)")(
            Handle(this), u, v, reinterpret_cast<ColorRGBAf*>(&result));
        return result;
    }

    bool Texture2D::LoadImage(Vu2Rid::ArrayOf<uint8_t> data, bool markNonReadable)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(Texture2DArgument, ScriptingArrayPtr, bool), "ZuvevEngine.Texture2D::LoadImage(System.Byte[],System.Boolean)")(
            Handle(this), reinterpret_cast<ScriptingArrayPtr>(data.array), markNonReadable);
    }

    void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Texture2DArgument, bool, bool), "ZuvevEngine.Texture2D::Apply(System.Boolean,System.Boolean)")(
            Handle(this), updateMipmaps, makeNoLongerReadable);
    }

    void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Texture2DArgument, const Rectf*, int, int, bool),
                            "ZuvevEngine.Texture2D::INTERNAL_CALL_ReadPixels(ZuvevEngine.Texture2D,ZuvevEngine.Rect&,System.Int32,System.Int32,"
                            "System.Boolean)")(Handle(this), reinterpret_cast<const Rectf*>(&source), destX, destY, true);
    }

    Vu2Rid::ArrayOf<uint8_t> Texture2D::EncodeToPNG()
    {
        ScriptingArrayPtr bytes = ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(Texture2DArgument), "ZuvevEngine.Texture2D::EncodeToPNG()")(Handle(this));
        return Vu2Rid::ArrayOf<uint8_t>{reinterpret_cast<System::Array*>(bytes)};
    }

    int32_t RenderTexture::get_width()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(RenderTextureArgument), "ZuvevEngine.RenderTexture::Internal_GetWidth(ZuvevEngine.RenderTexture)")(
            Handle(this));
    }
    int32_t RenderTexture::get_height()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(RenderTextureArgument), "ZuvevEngine.RenderTexture::Internal_GetHeight(ZuvevEngine.RenderTexture)")(
            Handle(this));
    }
    void RenderTexture::set_active(RenderTexture* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(RenderTextureArgument), "ZuvevEngine.RenderTexture::set_active(ZuvevEngine.RenderTexture)")(Handle(value));
    }
}
