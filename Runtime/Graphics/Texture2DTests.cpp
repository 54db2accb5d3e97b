// 2D textures through the readers: a written texture reads back equal through
// the streamed and the safe reader, older data and the other byte order, the
// refusal of stored fields that do not describe the stored pixels, and the
// streamed texture's upload instruction and path rules.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

namespace
{
    // The stored layout of a 2D texture, version 2 or (with m_MipMap in
    // place of m_MipCount) version 1.
    struct StoredTexture2D
    {
        int version = 2;
        ZuvevStr m_Name = ZuvevStr("Stored");
        int m_Width = 4;
        int m_Height = 4;
        int m_CompleteImageSize = 64;
        int m_TextureFormat = kTexFormatRGBA32;
        int m_MipCount = 1;
        bool m_MipMap = false;
        bool m_IsReadable = true;
        bool m_ReadAllowed = true;
        int m_ImageCount = 1;
        int m_TextureDimension = 2;
        TextureSettings m_TextureSettings;
        int m_LightmapFormat = 0;
        int m_ColorSpace = 1;
        std::vector<uint8_t> imageData = std::vector<uint8_t>(64, 7);
        StreamingInfo m_StreamData;

        static const char* GetTypeString() { return "Texture2D"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(m_Name, "m_Name");
            transfer.Transfer(m_Width, "m_Width", 16);
            transfer.Transfer(m_Height, "m_Height", 16);
            transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", 16);
            transfer.Transfer(m_TextureFormat, "m_TextureFormat", 1);
            if (version == 1)
                transfer.Transfer(m_MipMap, "m_MipMap");
            else
                transfer.Transfer(m_MipCount, "m_MipCount", 16);
            transfer.Transfer(m_IsReadable, "m_IsReadable");
            transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
            transfer.Align();
            transfer.Transfer(m_ImageCount, "m_ImageCount", 16);
            transfer.Transfer(m_TextureDimension, "m_TextureDimension", 1);
            transfer.Transfer(m_TextureSettings, "m_TextureSettings");
            transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
            transfer.Transfer(m_ColorSpace, "m_ColorSpace");
            unsigned count = (unsigned)imageData.size();
            transfer.TransferTypeless(&count, "image data", 1);
            transfer.TransferTypelessData(count, imageData.data());
            transfer.TransferResourceImage(kStreamingResourceImage, "m_StreamData", m_StreamData, nullptr, 0);
        }
    };

    class Texture2DFile : public FileSystemTestFixture
    {
    protected:
        void SetUp() override
        {
            FileSystemTestFixture::SetUp();
            SceneTest::EnsureSceneInitialized();
        }
        void TearDown() override
        {
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            FileSystemTestFixture::TearDown();
        }
        Texture2D& Make()
        {
            Texture2D* texture = CreateObjectFromCode<Texture2D>();
            m_Made.push_back(texture->GetInstanceID());
            return *texture;
        }
        // The stored layout read into a new texture with the streamed reader.
        template<bool kSwap>
        Texture2D& ReadStreamed(StoredTexture2D& stored)
        {
            Texture2D& texture = Make();
            const std::vector<uint8_t> bytes = WriteInByteOrder<kSwap>(stored);
            ObjectFields<Texture2D> fields{texture};
            EXPECT_EQ(bytes.size(), ReadFromBytes<kSwap>(bytes, fields));
            return texture;
        }
        // The same with the safe reader over the layout's own type tree.
        Texture2D& ReadSafe(StoredTexture2D& stored)
        {
            Texture2D& texture = Make();
            TypeTree tree;
            GenerateTypeTreeOf(stored, tree);
            const std::vector<uint8_t> bytes = WriteToBytes(stored);
            ObjectFields<Texture2D> fields{texture};
            SafeReadFromBytes(bytes, tree, fields);
            return texture;
        }

    private:
        std::vector<int> m_Made;
    };

    std::vector<uint8_t> Pixels(const Texture2D& texture)
    {
        const SharedTextureData* data = texture.GetTextureData();
        return data != nullptr && data->HasStorage() ? std::vector<uint8_t>(data->GetData(), data->GetData() + data->GetDataSize())
                                                     : std::vector<uint8_t>();
    }
}

TEST_F(Texture2DFile, AWrittenTexture_ReadsBackEqualThroughBothReaders)
{
    Texture2D& source = Make();
    source.SetName("Picture");
    ASSERT_TRUE(source.InitTexture(100, 60, kTexFormatRGBA32, 0, 1, -1, 0));
    ImageReference level;
    ASSERT_TRUE(source.GetWriteImageReference(&level, 0, 0));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100 * 4; ++x)
            level.GetRowPtr(y)[x] = (uint8_t)(x * 7 + y);
    source.GetSettings().m_FilterMode = kTexFilterTrilinear;
    source.GetSettings().m_Aniso = 3;
    source.GetSettings().m_MipBias = -0.25F;
    source.GetSettings().m_WrapMode = kTexWrapClamp;
    source.SetUsageMode(6);
    source.SetStoredColorSpace(kTexColorSpaceSRGB);

    ObjectFields<Texture2D> fields{source};
    const std::vector<uint8_t> bytes = WriteToBytes(fields);
    TypeTree tree;
    GenerateTypeTreeOf(fields, tree);
    for (int reader = 0; reader < 2; ++reader)
    {
        Texture2D& back = Make();
        ObjectFields<Texture2D> into{back};
        if (reader == 0)
            EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, into));
        else
            SafeReadFromBytes(bytes, tree, into);
        EXPECT_STREQ("Picture", back.GetName()) << reader;
        EXPECT_EQ(100, back.GetDataWidth()) << reader;
        EXPECT_EQ(60, back.GetDataHeight()) << reader;
        EXPECT_EQ(kTexFormatRGBA32, back.GetDataFormat()) << reader;
        EXPECT_TRUE(back.IsReadable()) << reader;
        EXPECT_EQ(6, back.GetUsageMode()) << reader;
        EXPECT_EQ(kTexColorSpaceSRGB, back.GetStoredColorSpace()) << reader;
        EXPECT_EQ(kTexFilterTrilinear, back.GetSettings().m_FilterMode) << reader;
        EXPECT_EQ(3, back.GetSettings().m_Aniso) << reader;
        EXPECT_EQ(-0.25F, back.GetSettings().m_MipBias) << reader;
        EXPECT_EQ(kTexWrapClamp, back.GetSettings().m_WrapMode) << reader;
        EXPECT_EQ(Pixels(source), Pixels(back)) << reader;
    }
}

TEST_F(Texture2DFile, StoredEnumsOutOfRange_TakeTheFieldsDefault_WithAWarningNamingTheTexture)
{
    struct Case
    {
        const char* field;
        int stored;
        bool inRange;
    };
    const Case cases[] = {
        { "m_FilterMode", 3, false }, { "m_FilterMode", -1, false }, { "m_FilterMode", kTexFilterTrilinear, true },
        { "m_WrapMode", 2, false },   { "m_WrapMode", 1000, false }, { "m_WrapMode", kTexWrapClamp, true },
        { "m_ColorSpace", 2, false }, { "m_ColorSpace", -7, false }, { "m_ColorSpace", kTexColorSpaceSRGB, true },
        { "m_TextureDimension", 6, false }, { "m_TextureDimension", -2, false }, { "m_TextureDimension", 1, true },
    };
    auto storedField = [](StoredTexture2D& stored, const std::string& field) -> int& {
        if (field == "m_FilterMode")
            return stored.m_TextureSettings.m_FilterMode;
        if (field == "m_WrapMode")
            return stored.m_TextureSettings.m_WrapMode;
        return field == "m_ColorSpace" ? stored.m_ColorSpace : stored.m_TextureDimension;
    };
    auto readField = [](const Texture2D& texture, const std::string& field) {
        if (field == "m_FilterMode")
            return texture.GetSettings().m_FilterMode;
        if (field == "m_WrapMode")
            return texture.GetSettings().m_WrapMode;
        return field == "m_ColorSpace" ? (int)texture.GetStoredColorSpace() : texture.GetDimension();
    };
    const std::map<std::string, int> defaults = {
        { "m_FilterMode", kTexFilterBilinear }, { "m_WrapMode", kTexWrapRepeat }, { "m_ColorSpace", kTexColorSpaceLinear }, { "m_TextureDimension", kTexDim2D },
    };
    for (const Case& test : cases)
        for (int reader = 0; reader < 2; ++reader)
        {
            StoredTexture2D stored;
            const std::string field = test.field;
            storedField(stored, field) = test.stored;
            LogCapture log;
            Texture2D& texture = reader == 0 ? ReadStreamed<false>(stored) : ReadSafe(stored);
            EXPECT_EQ(test.inRange ? test.stored : defaults.at(field), readField(texture, field)) << field << " " << test.stored << " reader " << reader;
            EXPECT_EQ(!test.inRange, log.Contains(field + " of 'Stored' is out of range")) << field << " " << test.stored << "\n" << log.Text();
            EXPECT_EQ(4, texture.GetDataWidth()) << "the rest of the texture loads";
        }
}

TEST_F(Texture2DFile, VersionOneData_WithMipMaps_GetsTheWholeChain)
{
    StoredTexture2D stored;
    stored.version = 1;
    stored.m_MipMap = true;
    stored.m_Width = 8;
    stored.m_Height = 8;
    stored.m_CompleteImageSize = (int)CalculateImageMipMapSize(8, 8, kTexFormatRGBA32);
    stored.imageData.assign((size_t)stored.m_CompleteImageSize, 3);
    Texture2D& texture = ReadSafe(stored);
    EXPECT_EQ(4, texture.CountMipmaps());
    EXPECT_TRUE(texture.HasImageData());

    stored.m_MipMap = false;
    stored.m_CompleteImageSize = 8 * 8 * 4;
    stored.imageData.assign(256, 3);
    EXPECT_EQ(1, ReadSafe(stored).CountMipmaps());
}

TEST_F(Texture2DFile, AByteSwappedRead_SwapsTheWordsOfSixteenAndThirtyTwoBitFormatsOnly)
{
    struct Case
    {
        TextureFormat format;
        int word;  // bytes swapped together; 1 for none
    };
    for (const Case& c : {Case{kTexFormatARGB4444, 2}, Case{kTexFormatRGB565, 2}, Case{kTexFormatRGBA4444, 2}, Case{kTexFormatARGBFloat, 4},
                          Case{kTexFormatRGBA32, 1}, Case{kTexFormatRHalf, 1}, Case{kTexFormatAlpha8, 1}})
    {
        StoredTexture2D stored;
        stored.m_TextureFormat = c.format;
        stored.m_CompleteImageSize = (int)CalculateImageSize(4, 4, c.format);
        stored.imageData.resize((size_t)stored.m_CompleteImageSize);
        for (size_t i = 0; i < stored.imageData.size(); ++i)
            stored.imageData[i] = (uint8_t)i;
        std::vector<uint8_t> expected = stored.imageData;
        for (size_t i = 0; i + (size_t)c.word <= expected.size(); i += (size_t)c.word)
            std::reverse(expected.begin() + (std::ptrdiff_t)i, expected.begin() + (std::ptrdiff_t)i + c.word);
        Texture2D& texture = ReadStreamed<true>(stored);
        EXPECT_EQ(4, texture.GetDataWidth()) << "format " << c.format;
        EXPECT_EQ(expected, Pixels(texture)) << "format " << c.format;
    }
}

TEST_F(Texture2DFile, StoredFieldsThatDoNotDescribeTheStoredPixels_RefuseTheObject)
{
    struct Case
    {
        const char* rule;
        void (*damage)(StoredTexture2D&);
    };
    const Case cases[] = {
        {"a valid format", [](StoredTexture2D& s) { s.m_TextureFormat = 23; }},
        {"a format inside the byte table", [](StoredTexture2D& s) { s.m_TextureFormat = 70; }},
        {"edges at most 16384", [](StoredTexture2D& s) { s.m_Width = 16385; }},
        {"no negative edge", [](StoredTexture2D& s) { s.m_Height = -4; }},
        {"one image", [](StoredTexture2D& s) { s.m_ImageCount = 2; }},
        {"a mip count within the chain", [](StoredTexture2D& s) { s.m_MipCount = 9; }},
        {"the image size InitTexture computes", [](StoredTexture2D& s) { s.m_CompleteImageSize = 1 << 20; }},
        {"sizes within 32 bits",
         [](StoredTexture2D& s) {
             s.m_Width = s.m_Height = 16384;
             s.m_TextureFormat = kTexFormatRGBAFloat;
             s.m_CompleteImageSize = 0;
         }},
        {"the byte count of the images", [](StoredTexture2D& s) { s.imageData.resize(63); }},
    };
    for (const Case& c : cases)
    {
        StoredTexture2D stored;
        c.damage(stored);
        LogCapture log;
        Texture2D& texture = ReadStreamed<false>(stored);
        EXPECT_FALSE(texture.HasImageData()) << c.rule;
        EXPECT_EQ(0, texture.GetDataWidth()) << c.rule;
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(1u, entries.size()) << c.rule;
        EXPECT_NE(std::string::npos, entries[0].text.find("Texture data is corrupt")) << c.rule;
        EXPECT_EQ(texture.GetInstanceID(), entries[0].instanceID) << c.rule;
    }
    StoredTexture2D valid;
    EXPECT_TRUE(ReadStreamed<false>(valid).HasImageData()) << "the undamaged layout loads";
    valid.imageData.clear();
    valid.m_IsReadable = false;
    EXPECT_FALSE(ReadStreamed<false>(valid).HasImageData()) << "no bytes (streamed) are allowed";
}

TEST_F(Texture2DFile, AStreamedTexture_FillsItsInstruction_AndItsPathStaysInsideTheData)
{
    GetFileSystem()->SetCurrentDirectory(PathIn("").c_str());
    WriteText(PathIn("level.resS"), std::string(16384, 'x'));

    struct PathCase
    {
        const char* path;
        uint32_t offset, size;
        bool accepted;
    };
    for (const PathCase& c : {PathCase{"level.resS", 1024, 15360, true}, PathCase{"level.resS", 1024, 15361, false},
                              PathCase{"level.resS", 0xFFFFFF00u, 0x200, false}, PathCase{"../outside.resS", 0, 16, false},
                              PathCase{"sub/../level.resS", 0, 16, false}, PathCase{"/etc/passwd", 0, 16, false}, PathCase{"", 0, 0, false}})
    {
        StreamingInfo info;
        info.path = ZuvevStr(c.path);
        info.offset = c.offset;
        info.size = c.size;
        EXPECT_EQ(c.accepted, !ResolveStreamedTexturePath(info).empty()) << c.path << " " << c.offset << "+" << c.size;
    }

    StoredTexture2D stored;
    stored.m_Width = 64;
    stored.m_Height = 32;
    stored.m_MipCount = 7;
    stored.m_CompleteImageSize = (int)CalculateImageMipMapSize(64, 32, kTexFormatRGBA32);
    stored.imageData.clear();
    stored.m_IsReadable = false;
    stored.m_TextureSettings.m_FilterMode = kTexFilterTrilinear;
    stored.m_TextureSettings.m_Aniso = 4;
    stored.m_TextureSettings.m_WrapMode = kTexWrapClamp;
    stored.m_StreamData.path = ZuvevStr("level.resS");
    stored.m_StreamData.offset = 512;
    stored.m_StreamData.size = (uint32_t)stored.m_CompleteImageSize;
    Texture2D& texture = ReadStreamed<false>(stored);
    FileTextureUploadInstruction instruction;
    ASSERT_TRUE(texture.CreateFileTextureUploadInstruction(&instruction));
    EXPECT_EQ(512u, instruction.fileOffset);
    EXPECT_EQ(texture.GetTextureID(), instruction.textureID);
    EXPECT_EQ(0x3u, instruction.uploadFlags) << "the device texture does not exist yet";
    EXPECT_EQ(GetFileSystem()->ToAbsolute("level.resS"), instruction.path);
    EXPECT_EQ(&texture, instruction.userPointer);
    const UploadSettings settings = UnpackUploadSettings(instruction.settings);
    EXPECT_EQ(7, settings.mipCount);
    EXPECT_TRUE(settings.mipMap);
    EXPECT_EQ(kTexDim2D, settings.dimension);
    EXPECT_EQ(kTexFilterTrilinear, settings.filter);
    EXPECT_EQ(4, settings.aniso);
    EXPECT_FALSE(settings.paddedToUnscaled);
    // The whole word: nothing else is set (usage mode 0, colour space 0 in
    // gamma rendering, no converted copies).
    EXPECT_EQ(7u << kUploadSettingsMipCountShift | 4u << kUploadSettingsAnisoShift | 2u << kUploadSettingsDimensionShift |
                  2u << kUploadSettingsFilterShift | 1u << kUploadSettingsWrapShift | kUploadSettingsMipMap,
              instruction.settings);
    EXPECT_FALSE(texture.HasImageData()) << "a streamed texture holds no pixels";

    // The main thread's awake waits for the streamed upload (here one that
    // has completed) on the current device, maps the ID and keeps no pixels.
    struct SyncRecordingDevice : RecordingGfxDevice
    {
        std::vector<std::pair<TextureID, AsyncFence>> syncs;
        void SyncAsyncResourceUpload(TextureID id, AsyncFence fence, int bufferSizeMB) override
        {
            syncs.push_back({id, fence});
            RecordingGfxDevice::SyncAsyncResourceUpload(id, fence, bufferSizeMB);
        }
    } device;
    GfxDevice* saved = GetUncheckedGfxDevice();
    SetGfxDevice(&device);
    FileTextureUploadInstruction done;
    done.fence.store(2);
    texture.SetAsyncFence(AsyncFence{&done, 1});
    texture.AwakeFromLoad(kDidLoadFromDisk);
    SetGfxDevice(saved);
    ASSERT_EQ(1u, device.syncs.size()) << "the awake waits for its own upload";
    EXPECT_EQ(texture.GetTextureID(), device.syncs[0].first);
    EXPECT_EQ(&done, device.syncs[0].second.instruction);
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kUploadTexture2D)) << "the upload manager uploaded it";
    EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetTextureID()));
    EXPECT_FALSE(texture.HasImageData());
    EXPECT_EQ(nullptr, texture.GetAsyncFence().instruction);

    texture.SetStreamData(StreamingInfo());
    EXPECT_FALSE(texture.CreateFileTextureUploadInstruction(&instruction)) << "not streamed";

    // The loading thread meets a file that is gone: no upload, and the
    // instruction it took goes back to the pool.
    stored.m_StreamData.path = ZuvevStr("gone.resS");
    Texture2D& orphan = ReadStreamed<false>(stored);
    const int out = GetAsyncUploadManager().GetInstructionsOut();
    LogCapture log;
    orphan.AwakeFromLoadThreaded();
    EXPECT_TRUE(log.Contains("Texture streaming data refused"));
    EXPECT_EQ(out, GetAsyncUploadManager().GetInstructionsOut()) << "the instruction went back to the pool";
    EXPECT_EQ(nullptr, orphan.GetAsyncFence().instruction);
    EXPECT_FALSE(orphan.IsTextureUploaded());
}
