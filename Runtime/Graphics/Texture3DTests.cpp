// The volume texture: its size and format rules, the upload where the device
// has volume textures, the first slice as an image, a round trip through the
// data writer and the refusal of stored fields that do not describe the
// stored pixels.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    typedef Texture2DOnRecordingDeviceTest Texture3DTest;

    // The stored layout of a volume texture, version 2.
    struct StoredTexture3D
    {
        ZuvevStr m_Name = ZuvevStr("Volume");
        int m_Width = 4;
        int m_Height = 4;
        int m_Depth = 4;
        int m_Format = kTexFormatAlpha8;
        int m_MipCount = 1;
        unsigned m_DataSize = 64;
        TextureSettings m_TextureSettings;
        std::vector<uint8_t> imageData = std::vector<uint8_t>(64, 9);

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(m_Name, "m_Name");
            transfer.Transfer(m_Width, "m_Width", 16);
            transfer.Transfer(m_Height, "m_Height", 16);
            transfer.Transfer(m_Depth, "m_Depth", 16);
            transfer.Transfer(m_Format, "m_Format");
            transfer.Transfer(m_MipCount, "m_MipCount", 16);
            transfer.Align();
            transfer.Transfer(m_DataSize, "m_DataSize", 16);
            transfer.Transfer(m_TextureSettings, "m_TextureSettings");
            unsigned count = (unsigned)imageData.size();
            transfer.TransferTypeless(&count, "image data", 0);
            transfer.TransferTypelessData(count, imageData.data());
        }
    };

    void Read(SerializedFileWriter& writer, Object& into)
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        bool changed = false;
        file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, into);
    }

    std::vector<uint8_t> Bytes(const Texture3D& texture)
    {
        const uint8_t* data = texture.GetImageDataPointer();
        return data != nullptr ? std::vector<uint8_t>(data, data + texture.GetDataSize()) : std::vector<uint8_t>();
    }
}

TEST_F(Texture3DTest, InitTexture_RefusesBadSizesAndFormats_KeepingTheOldBuffer)
{
    Texture3D& texture = MakeObject<Texture3D>();
    ASSERT_TRUE(texture.InitTexture(4, 4, 4, kTexFormatAlpha8, true));
    EXPECT_EQ(3, texture.CountMipmaps());
    EXPECT_EQ(73u, texture.GetDataSize()) << "64 + 8 + 1";
    EXPECT_EQ(0xCD, texture.GetImageDataPointer()[72]);
    EXPECT_FLOAT_EQ(0.25F, texture.GetTexelSizeX());
    const uint8_t* kept = texture.GetImageDataPointer();

    struct Case
    {
        int width, height, depth;
        TextureFormat format;
        const char* error;
    };
    for (const Case& c : { Case{ 16, 16, 16, kTexFormatDXT1, "Invalid texture format for Texture3D" },
                           Case{ 4, 4, 4, (TextureFormat)0, "Invalid texture format for Texture3D" },
                           Case{ 4096, 1, 1, kTexFormatAlpha8, "Texture3D has out of range width / height / depth" },
                           Case{ 2048, 2048, 2048, kTexFormatARGB32, "Texture3D is too large" },
                           Case{ 4, 3, 4, kTexFormatAlpha8, "Texture3D has non-power of two size" },
                           Case{ 0, 4, 4, kTexFormatAlpha8, "Texture3D has non-power of two size" } })
    {
        LogCapture log;
        EXPECT_FALSE(texture.InitTexture(c.width, c.height, c.depth, c.format, false)) << c.error;
        ASSERT_EQ(1u, log.Entries().size()) << c.error;
        EXPECT_EQ(0u, log.Entries()[0].text.rfind(c.error, 0)) << log.Entries()[0].text;
        EXPECT_EQ(texture.GetInstanceID(), log.Entries()[0].instanceID);
        EXPECT_EQ(kept, texture.GetImageDataPointer()) << c.error;
        EXPECT_EQ(73u, texture.GetDataSize());
    }
}

TEST_F(Texture3DTest, Upload_OnlyWhereTheDeviceHasVolumeTextures_KeepingThePixels)
{
    Texture3D& texture = MakeObject<Texture3D>();
    ASSERT_TRUE(texture.InitTexture(4, 2, 8, kTexFormatRGBA32, false));
    GetGraphicsCaps().has3DTextures = false;
    m_Device.ClearRecord();
    texture.UpdateImageData(false);
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture3D));
    EXPECT_FALSE(texture.IsUploaded());
    EXPECT_NE(nullptr, texture.GetImageDataPointer());

    GetGraphicsCaps().has3DTextures = true;
    texture.UpdateImageData(false);
    texture.UploadToGfxDevice();
    const std::vector<RecordingGfxDevice::Call> uploads = m_Device.GetCalls(RecordingGfxDevice::kUploadTexture3D);
    ASSERT_EQ(2u, uploads.size());
    EXPECT_EQ((double)texture.GetTextureID(), uploads[0].args[0]);
    EXPECT_EQ(4 * 2 * 8 * 4, uploads[0].args[2]);
    EXPECT_EQ(std::vector<double>({ 4, 2, 8, kTexFormatRGBA32, 1, kUploadTextureDontUseSubImage }),
              std::vector<double>(uploads[0].args.begin() + 3, uploads[0].args.end()));
    EXPECT_EQ(kUploadTextureDontUseSubImage, uploads[1].args[8]) << "forced";
    EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetTextureID()));
    EXPECT_EQ(kTexDim3D, m_Device.GetCalls(RecordingGfxDevice::kSetTextureParams).back().args[1]);
    texture.UpdateImageData(false);
    EXPECT_EQ(0, m_Device.GetCalls(RecordingGfxDevice::kUploadTexture3D).back().args[8]) << "an update";

    texture.UnloadFromGfxDevice(false);
    EXPECT_FALSE(texture.IsUploaded());
    EXPECT_EQ(1, m_Device.GetCallCount(RecordingGfxDevice::kDeleteTexture));
    EXPECT_NE(nullptr, texture.GetImageDataPointer()) << "the CPU buffer is always kept";
}

TEST_F(Texture3DTest, AWrittenVolume_ReadsBackEqualThroughTheDataWriter_AndGivesItsFirstSlice)
{
    Texture3D& source = MakeObject<Texture3D>();
    source.SetName("Fog");
    ASSERT_TRUE(source.InitTexture(4, 2, 2, kTexFormatRGBA32, true));
    for (uint32_t i = 0; i < source.GetDataSize(); ++i)
        source.GetImageDataPointer()[i] = (uint8_t)(i * 5);
    source.GetSettings().m_FilterMode = kTexFilterNearest;
    source.GetSettings().m_WrapMode = kTexWrapClamp;
    Texture3D& streamed = MakeObject<Texture3D>();
    Texture3D& safe = MakeObject<Texture3D>();
    ReadBackThroughBothReaders(source, streamed, safe);
    for (const Texture3D* read : { &streamed, &safe })
    {
        EXPECT_STREQ("Fog", read->GetName());
        EXPECT_EQ(4, read->GetDataWidth());
        EXPECT_EQ(2, read->GetDataHeight());
        EXPECT_EQ(2, read->GetDepth());
        EXPECT_EQ(kTexFormatRGBA32, read->GetTextureFormat());
        EXPECT_EQ(3, read->CountMipmaps());
        EXPECT_EQ(kTexFilterNearest, read->GetSettings().m_FilterMode);
        EXPECT_EQ(kTexWrapClamp, read->GetSettings().m_WrapMode);
        EXPECT_EQ(Bytes(source), Bytes(*read));
    }
    const Texture3D& back = safe;

    Image slice(4, 2, kTexFormatRGBA32);
    ASSERT_TRUE(back.ExtractImageImpl(&slice, ImageReference::kBlitCopy, false, 0));
    const std::vector<uint8_t> read = Bytes(back);
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 32), std::vector<uint8_t>(slice.GetImageData(), slice.GetImageData() + 32));
    Image none(4, 2, kTexFormatRGBA32);
    EXPECT_FALSE(MakeObject<Texture3D>().ExtractImageImpl(&none, ImageReference::kBlitCopy, false, 0));
}

TEST_F(Texture3DTest, StoredFieldsThatDoNotDescribeTheStoredBytes_LeaveTheTextureEmpty)
{
    GetGraphicsCaps().has3DTextures = true;
    struct Case
    {
        const char* what;
        int width, height, depth, format, mipCount;
        size_t bytes;
        bool refused;
    };
    for (const Case& c : { Case{ "fewer bytes than the edges need", 16, 16, 16, kTexFormatARGB32, 1, 64, true },
                           Case{ "more bytes", 4, 4, 4, kTexFormatAlpha8, 1, 65, true },
                           Case{ "a mip count the bytes do not hold", 4, 4, 4, kTexFormatAlpha8, 3, 64, true },
                           Case{ "a mip count beyond the chain", 4, 4, 4, kTexFormatAlpha8, 4, 73, true },
                           Case{ "a compressed format", 4, 4, 4, kTexFormatDXT1, 1, 32, true },
                           Case{ "an edge not a power of two", 3, 4, 4, kTexFormatAlpha8, 1, 48, true },
                           Case{ "a negative edge", -4, 4, 4, kTexFormatAlpha8, 1, 0, true },
                           Case{ "an edge beyond 2048", 4096, 1, 1, kTexFormatAlpha8, 1, 4096, true },
                           Case{ "the whole chain", 4, 4, 4, kTexFormatAlpha8, 3, 73, false } })
    {
        StoredTexture3D stored;
        stored.m_Width = c.width;
        stored.m_Height = c.height;
        stored.m_Depth = c.depth;
        stored.m_Format = c.format;
        stored.m_MipCount = c.mipCount;
        stored.imageData.assign(c.bytes, 1);
        stored.m_DataSize = (unsigned)c.bytes;
        SerializedFileWriter writer;
        writer.AddStoredLayout(stored, "Texture3D", Texture3D::GetClassIDStatic(), 1);
        Texture3D& texture = MakeObject<Texture3D>();
        m_Device.ClearRecord();
        LogCapture log;
        Read(writer, texture);
        texture.AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ(c.refused ? 0 : 1, m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture3D)) << c.what;
        if (!c.refused)
        {
            EXPECT_EQ(0u, log.Entries().size());
            EXPECT_EQ(c.bytes, texture.GetDataSize());
            continue;
        }
        ASSERT_EQ(1u, log.Entries().size()) << c.what;
        EXPECT_EQ(LogType_Error, log.Entries()[0].type);
        EXPECT_EQ(texture.GetInstanceID(), log.Entries()[0].instanceID) << c.what;
        EXPECT_EQ(nullptr, texture.GetImageDataPointer()) << c.what;
        EXPECT_EQ(0u, texture.GetDataSize());
        EXPECT_EQ(0, texture.GetDataWidth());
    }
}
