#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/TextureBindings.h"
#include "Runtime/Scripting/Bindings/TextureBindingsTestClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<::Texture> TextureArgument;
    typedef ReadOnlyScriptingObjectOfType<::Texture2D> Texture2DArgument;
    typedef ReadOnlyScriptingObjectOfType<::RenderTexture> RenderTextureArgument;

    class TextureBindings : public TextureSpriteBindingsTest
    {
    protected:
        ::Texture2D& MakeTexture(int width, int height, int format = kTexFormatRGBA32)
        {
            ::Texture2D& texture = Make<::Texture2D>();
            EXPECT_TRUE(texture.InitTexture(width, height, format, 0, 1, -1, 0));
            return texture;
        }
    };

    const char* const kNotReadable = "ZuvevException: Texture 'Locked' is not readable, the texture memory can not be accessed from scripts. "
                                     "You can make the texture readable in the Texture Import Settings.";

    auto SetPixelCall()
    {
        return Vu2Rid::InternalCall<void (*)(Texture2DArgument, int, int, const ColorRGBAf*)>(
            "ZuvevEngine.Texture2D::INTERNAL_CALL_SetPixel(ZuvevEngine.Texture2D,System.Int32,System.Int32,ZuvevEngine.Color&)");
    }
    auto ReadPixelsCall()
    {
        return Vu2Rid::InternalCall<void (*)(Texture2DArgument, const Rectf*, int, int, bool)>(
            "ZuvevEngine.Texture2D::INTERNAL_CALL_ReadPixels(ZuvevEngine.Texture2D,ZuvevEngine.Rect&,System.Int32,System.Int32,System.Boolean)");
    }
    auto EncodeToPNGCall() { return Vu2Rid::InternalCall<ScriptingArrayPtr (*)(Texture2DArgument)>("ZuvevEngine.Texture2D::EncodeToPNG()"); }
}

TEST_F(TextureBindings, PixelCalls_OnATextureThatIsNotReadable_RaiseWithItsName_AndLeaveItUnchanged)
{
    auto getPixelBilinear = Vu2Rid::InternalCall<void (*)(Texture2DArgument, float, float, ColorRGBAf*)>(
        "ZuvevEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear(ZuvevEngine.Texture2D,System.Single,System.Single,ZuvevEngine.Color&)");
    auto apply = Vu2Rid::InternalCall<void (*)(Texture2DArgument, bool, bool)>("ZuvevEngine.Texture2D::Apply(System.Boolean,System.Boolean)");
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    ::Texture2D& texture = MakeTexture(4, 4);
    texture.SetName("Locked");
    texture.SetIsReadable(false);
    ColorRGBA32 before[16];
    ASSERT_TRUE(texture.GetPixels32(0, before, 16));
    ScriptingObjectPtr wrapper = Wrap(texture);
    const ColorRGBAf red(1, 0, 0, 1);
    const Rectf rect(0, 0, 2, 2);
    ColorRGBAf read;
    const std::vector<std::function<void()>> calls = {
        [&] { SetPixelCall()(wrapper, 0, 0, &red); },
        [&] { getPixelBilinear(wrapper, 0.5F, 0.5F, &read); },
        [&] { apply(wrapper, false, false); },
        [&] { ReadPixelsCall()(wrapper, &rect, 0, 0, false); },
        [&] { EncodeToPNGCall()(wrapper); },
    };
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(kNotReadable, Raised(calls[i])) << i;
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kReadbackImage));
    ColorRGBA32 after[16];
    ASSERT_TRUE(texture.GetPixels32(0, after, 16));
    EXPECT_EQ(0, std::memcmp(before, after, sizeof(before)));
    SetGfxDevice(nullptr);
}

TEST_F(TextureBindings, SetPixel_GetPixelBilinear_AndApply_ReachTheTexture)
{
    auto getPixelBilinear = Vu2Rid::InternalCall<void (*)(Texture2DArgument, float, float, ColorRGBAf*)>(
        "ZuvevEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear(ZuvevEngine.Texture2D,System.Single,System.Single,ZuvevEngine.Color&)");
    auto apply = Vu2Rid::InternalCall<void (*)(Texture2DArgument, bool, bool)>("ZuvevEngine.Texture2D::Apply(System.Boolean,System.Boolean)");
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    ::Texture2D& texture = MakeTexture(2, 1);
    ScriptingObjectPtr wrapper = Wrap(texture);
    const ColorRGBAf white(1, 1, 1, 1), clear(0, 0, 0, 0);
    SetPixelCall()(wrapper, 1, 0, &white);
    SetPixelCall()(wrapper, 0, 0, &clear);
    ColorRGBAf read;
    // Texel x sits at u = x / width; between texels the colours blend.
    getPixelBilinear(wrapper, 0.5F, 0.0F, &read);
    EXPECT_TRUE(CompareApproximately(white, read)) << read.r;
    getPixelBilinear(wrapper, 0.75F, 0.0F, &read);
    EXPECT_TRUE(CompareApproximately(ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F), read)) << read.r;

    apply(wrapper, true, true);
    EXPECT_LE(1, device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
    EXPECT_FALSE(texture.IsReadable());
    SetGfxDevice(nullptr);
}

TEST_F(TextureBindings, InternalCreate_ConnectsTheScriptObject_OrRaisesAndDestroysARefusedTexture)
{
    auto create = Vu2Rid::InternalCall<void (*)(ScriptingObjectOfType<::Texture2D>, int, int, int, bool, bool, void*)>(
        "ZuvevEngine.Texture2D::Internal_Create(ZuvevEngine.Texture2D,System.Int32,System.Int32,ZuvevEngine.TextureFormat,System.Boolean,"
        "System.Boolean,System.IntPtr)");
    auto getWidth = Vu2Rid::InternalCall<int (*)(TextureArgument)>("ZuvevEngine.Texture::Internal_GetWidth(ZuvevEngine.Texture)");
    auto getHeight = Vu2Rid::InternalCall<int (*)(TextureArgument)>("ZuvevEngine.Texture::Internal_GetHeight(ZuvevEngine.Texture)");
    struct Case
    {
        bool linear;
        TextureColorSpace space;
    } cases[] = {{true, kTexColorSpaceLinear}, {false, kTexColorSpaceSRGB}};
    for (const Case& c : cases)
    {
        ScriptingObjectPtr self = NewScriptObject("ZuvevEngine", "Texture2D");
        create(self, 8, 2, kTexFormatRGBA32, true, c.linear, nullptr);
        ::Texture2D* texture = KeepWrapped<::Texture2D>(self);
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(self, texture->GetCachedScriptingObject());
        EXPECT_EQ(c.space, texture->GetStoredColorSpace());
        EXPECT_TRUE(texture->HasMipMap());
        EXPECT_EQ(8, getWidth(self));
        EXPECT_EQ(2, getHeight(self));
    }
    auto textureCount = [] {
        dynamic_array<Object*> textures(kMemTempAlloc);
        Object::FindObjectsOfType(::Texture2D::GetClassIDStatic(), textures);
        return textures.size();
    };
    const size_t before = textureCount();
    // A width of 0 makes an empty texture; a negative one or one above the maximum is refused.
    for (int width : {-3, ::Texture2D::kMaxSize + 1})
    {
        ScriptingObjectPtr self = NewScriptObject("ZuvevEngine", "Texture2D");
        EXPECT_EQ("ZuvevException: Failed to create texture because of invalid parameters.",
                  Raised([&] { create(self, width, 4, kTexFormatRGBA32, false, false, nullptr); }))
            << width;
        EXPECT_EQ(nullptr, Scripting::GetCachedPtrFromScriptingWrapper(self)) << "the script object stays unconnected";
    }
    EXPECT_EQ(before, textureCount()) << "refused textures are destroyed";
}

TEST_F(TextureBindings, LoadImage_ChoosesTheCompressionByFormat_AndDecodesOrLeavesThePlaceholder)
{
    struct Case
    {
        int format;  // 0: no image data, stored format unset
        LoadImageCompression expected;
    } cases[] = {{10, kLoadImageCompressed}, {11, kLoadImageCompressed}, {12, kLoadImageCompressed}, {4, kLoadImageUncompressed}, {0, kLoadImageUncompressed}};
    for (const Case& c : cases)
    {
        ::Texture2D& texture = c.format != 0 ? MakeTexture(4, 4, c.format) : Make<::Texture2D>();
        EXPECT_EQ(c.expected, GetLoadImageCompressionFor(texture)) << c.format;
    }

    auto loadImage = Vu2Rid::InternalCall<bool (*)(Texture2DArgument, ScriptingArrayPtr, bool)>(
        "ZuvevEngine.Texture2D::LoadImage(System.Byte[],System.Boolean)");
    ::Texture2D& source = MakeTexture(3, 5);
    std::vector<uint8_t> png;
    ASSERT_TRUE(source.EncodeToPNG(png));
    auto bytes = [&](const std::vector<uint8_t>& data) {
        ScriptingArrayPtr array = scripting_array_new(GetScriptingManager().GetCommonClasses().byte, 1, data.size());
        if (!data.empty())
            std::memcpy(scripting_array_element_ptr(array, 0, 1), data.data(), data.size());
        return array;
    };
    ::Texture2D& target = MakeTexture(1, 1, kTexFormatDXT5);
    EXPECT_TRUE(loadImage(Wrap(target), bytes(png), false));
    EXPECT_EQ(3, target.GetDataWidth());
    EXPECT_EQ(5, target.GetDataHeight());
    EXPECT_TRUE(target.IsReadable());

    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>(), std::vector<uint8_t>{1, 2, 3}})
    {
        EXPECT_TRUE(loadImage(Wrap(target), bytes(bad), true));
        EXPECT_EQ(8, target.GetDataWidth()) << "the question-mark image";
        EXPECT_EQ(8, target.GetDataHeight());
        EXPECT_FALSE(target.IsReadable());
    }
    EXPECT_TRUE(loadImage(Wrap(target), nullptr, false)) << "a null array reads as empty";
}

TEST_F(TextureBindings, ReadPixels_TruncatesTheRectangle_FlipsByTheDeviceFlag_AndNeedsScreenReadPermission)
{
    ::Texture2D& texture = MakeTexture(16, 16, kTexFormatARGB32);
    const Rectf rect(10.9F, 3.2F, 4.99F, 2.0F);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    device.BeginFrame();
    // The device writes nothing: a flip shows as the written rows swapped.
    const ColorRGBAf red(1, 0, 0, 1), green(0, 1, 0, 1);
    for (bool invert : {false, true})
    {
        texture.SetPixel(0, 1, 2, red);
        texture.SetPixel(0, 1, 3, green);
        device.ClearRecord();
        device.SetInvertProjectionMatrix(invert);
        ReadPixelsCall()(Wrap(texture), &rect, 1, 2, true);
        const std::vector<RecordingGfxDevice::Call> reads = device.GetCalls(RecordingGfxDevice::kReadbackImage);
        ASSERT_EQ(1u, reads.size());
        // left, bottom, width, height, destX, destY
        EXPECT_EQ((std::vector<double>{10, 3, 4, 2, 1, 2}), std::vector<double>(reads[0].args.begin() + 1, reads[0].args.end()));
        ColorRGBA32 pixels[16 * 16];
        ASSERT_TRUE(texture.GetPixels32(0, pixels, 16 * 16));
        EXPECT_EQ(invert ? 255 : 0, pixels[2 * 16 + 1].g) << invert;
    }

    const Rectf huge(std::nanf(""), 3e9F, -3e9F, 1.0F);
    device.ClearRecord();
    ReadPixelsCall()(Wrap(texture), &huge, 0, 0, false);
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kReadbackImage)) << "a negative width reads nothing";
    device.EndFrame();
    SetGfxDevice(nullptr);
    ReadPixelsCall()(Wrap(texture), &rect, 1, 2, true);

    ::Texture2D::s_ScreenReadAllowed = false;
    const std::string raised = Raised([&] { ReadPixelsCall()(Wrap(texture), &rect, 0, 0, false); });
    ::Texture2D::s_ScreenReadAllowed = true;
    EXPECT_EQ("SecurityException: Reading from the screen is not allowed when you have used a downloaded texture without proper "
              "crossdomain.xml authorization",
              raised);
}

TEST_F(TextureBindings, EncodeToPNG_GivesBytesThatDecodeBackToThePixels)
{
    ::Texture2D& texture = MakeTexture(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            texture.SetPixel(0, x, y, ColorRGBAf(x / 2.0F, y, 0.2F, 1.0F));
    ScriptingArrayPtr encoded = EncodeToPNGCall()(Wrap(texture));
    ASSERT_NE(nullptr, encoded);
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&png, scripting_array_element_ptr(encoded, 0, 1), (size_t)GetScriptingArraySize(encoded)));
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> file(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, file.data(), 0, nullptr));
    ASSERT_EQ(3u, png.width);
    ASSERT_EQ(2u, png.height);
    // The file's rows run from the top, the texture's from the bottom.
    ColorRGBA32 pixels[6];
    ASSERT_TRUE(texture.GetPixels32(0, pixels, 6));
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(0, std::memcmp(&file[(size_t)row * 12], &pixels[(1 - row) * 3], 12)) << row;

    EXPECT_EQ(nullptr, EncodeToPNGCall()(Wrap(Make<::Texture2D>()))) << "no image: null";
}

TEST_F(TextureBindings, RenderTexture_SizeAndActiveTarget_NullOrDestroyedSelectsTheDefault)
{
    auto setActive = Vu2Rid::InternalCall<void (*)(RenderTextureArgument)>("ZuvevEngine.RenderTexture::set_active(ZuvevEngine.RenderTexture)");
    auto getWidth = Vu2Rid::InternalCall<int (*)(RenderTextureArgument)>("ZuvevEngine.RenderTexture::Internal_GetWidth(ZuvevEngine.RenderTexture)");
    auto getHeight = Vu2Rid::InternalCall<int (*)(RenderTextureArgument)>("ZuvevEngine.RenderTexture::Internal_GetHeight(ZuvevEngine.RenderTexture)");
    RecordingRenderTextureDevice device;
    ::RenderTexture& target = Make<::RenderTexture>();
    target.SetWidth(320);
    target.SetHeight(200);
    ScriptingObjectPtr wrapper = Wrap(target);
    EXPECT_EQ(320, getWidth(wrapper));
    EXPECT_EQ(200, getHeight(wrapper));

    setActive(wrapper);
    EXPECT_EQ(&target, ::RenderTexture::GetActive());
    setActive(nullptr);
    EXPECT_EQ(nullptr, ::RenderTexture::GetActive());
    setActive(wrapper);
    DestroySingleObject(&target);
    EXPECT_EQ(nullptr, ::RenderTexture::GetActive());
    setActive(wrapper);
    EXPECT_EQ(nullptr, ::RenderTexture::GetActive());
}

TEST_F(TextureBindings, WhiteTexture_IsOneBuiltInWhiteTexture)
{
    builtintex::ForgetBuiltinTexturesForTests();
    builtintex::GenerateBuiltinTextures();
    auto white = Vu2Rid::InternalCall<ScriptingObjectPtr (*)()>("ZuvevEngine.Texture2D::get_whiteTexture()");
    ScriptingObjectPtr wrapper = white();
    EXPECT_EQ(wrapper, white());
    ::Texture2D* texture = KeepWrapped<::Texture2D>(wrapper);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(builtintex::GetWhiteTexture(), texture);
    EXPECT_TRUE(CompareApproximately(ColorRGBAf(1, 1, 1, 1), texture->GetPixelBilinear(0, 0.3F, 0.7F)));
    builtintex::ForgetBuiltinTexturesForTests();
}
