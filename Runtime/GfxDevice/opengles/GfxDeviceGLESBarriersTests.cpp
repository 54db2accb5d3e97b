#include <vector>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    enum : uint32_t { kTextureFetchBit = 0x8, kTextureUpdateBit = 0x100, kFramebufferBit = 0x400 };
}

class GfxDeviceGLESBarriersTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        TextureIdMap::Initialize();
        GfxDeviceGLESTest::SetUp();
        Create(4, kGfxLevelES31AEP);  // ES 3.1: shader writes, so draws order them
        ASSERT_TRUE(GetGraphicsCaps().hasComputeShaders);
        recorder.reset(new BarrierRecorder(device->GetApi()));
    }
    void TearDown() override
    {
        recorder.reset();
        for (TextureID id : made)
            device->DeleteTexture(id);
        GfxDeviceGLESTest::TearDown();
        TextureIdMap::Uninitialize();
    }

    // A 2x2 texture whose record says a shader wrote it at the serial.
    TextureID WrittenTexture(uint64_t writeSerial)
    {
        const TextureID id = device->CreateTextureID();
        made.push_back(id);
        const unsigned char pixels[16] = {};
        device->UploadTexture2D(id, kTexDim2D, pixels, sizeof(pixels), 2, 2, kTexFormatRGBA32, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
        Record(id)->lastWriteSerial = writeSerial;
        return id;
    }
    static TextureInfoGLES* Record(TextureID id) { return reinterpret_cast<TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(id)); }

    void Bind(TextureID id)
    {
        GfxTextureParam param;
        param.textureID = id;
        device->SetTextures(kShaderFragment, 1, &param);
    }

    MemoryBarrierTrackerGLES& Barriers() { return device->GetState().barriers; }

    std::unique_ptr<BarrierRecorder> recorder;
    std::vector<TextureID> made;
};

TEST_F(GfxDeviceGLESBarriersTest, NothingPendingIssuesNothingAndKeepsTheCallersMask)
{
    Barriers().issueMask = MemoryBarrierTrackerGLES::kDispatchMask;
    const uint64_t serial = Barriers().serial;
    device->DoMemoryBarriers();
    EXPECT_TRUE(BarrierRecorder::bits.empty());
    EXPECT_EQ((uint32_t)MemoryBarrierTrackerGLES::kDispatchMask, Barriers().issueMask);
    EXPECT_EQ(serial, Barriers().serial);
}

TEST_F(GfxDeviceGLESBarriersTest, ATextureUpdateBitWaitsForItsImmediateBarrier)
{
    Barriers().serial = 10;
    const TextureID id = WrittenTexture(7);
    const unsigned char pixels[16] = {};
    device->UploadTextureSubData2D(id, pixels, sizeof(pixels), 0, 0, 0, 2, 2, kTexFormatRGBA32, kTexColorSpaceLinear);
    EXPECT_EQ(kTextureUpdateBit, Barriers().pendingBits);

    Barriers().issueMask = MemoryBarrierTrackerGLES::kDispatchMask;
    const uint64_t serial = Barriers().serial;
    device->DoMemoryBarriers();
    EXPECT_TRUE(BarrierRecorder::bits.empty()) << "no mask issues texture updates";
    EXPECT_EQ(serial + 1, Barriers().serial);
    EXPECT_EQ(kTextureUpdateBit, Barriers().pendingBits);
    EXPECT_EQ((uint32_t)MemoryBarrierTrackerGLES::kDrawMask, Barriers().issueMask);

    device->MemoryBarrierImmediate(7, MemoryBarrierTrackerGLES::kTypeTextureUpdate);
    device->MemoryBarrierImmediate(7, MemoryBarrierTrackerGLES::kTypeTextureUpdate);  // covered now
    EXPECT_EQ(std::vector<GLbitfield>({ kTextureUpdateBit }), BarrierRecorder::bits);
    EXPECT_EQ(0u, Barriers().pendingBits);
}

TEST_F(GfxDeviceGLESBarriersTest, AWrittenTextureGetsOneFetchBarrierBeforeTheFirstDrawThatSamplesIt)
{
    Barriers().serial = 10;
    const TextureID id = WrittenTexture(7);
    Bind(TextureID(4242));  // no record: the unit is emptied, no barrier
    EXPECT_EQ(0u, Barriers().pendingBits);
    Bind(id);
    EXPECT_EQ(kTextureFetchBit, Barriers().pendingBits);
    device->BeforeDrawCall();
    Bind(id);
    device->BeforeDrawCall();
    EXPECT_EQ(std::vector<GLbitfield>({ kTextureFetchBit }), BarrierRecorder::bits);
    EXPECT_EQ(10u, Barriers().times[MemoryBarrierTrackerGLES::kTypeTextureFetch]);
    EXPECT_EQ(0u, Barriers().pendingBits);
}
