#include "Runtime/Graphics/RenderBufferManager.h"

#include <random>

#include "Runtime/Math/ColorSpaceConversion.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTextureTestFixture.h"

namespace
{
class RenderBufferManagerTest : public RenderTextureOnRecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RenderTextureOnRecordingDeviceTest::SetUp();
        InitRenderBufferManager();
        m_PreviousRenderManager = GetRenderManagerPtr();
        SetRenderManagerPtr(&m_RenderManager);
        m_CameraObject = CreateObjectFromCode<RenderTexture>();
        Camera(true);
    }
    void TearDown() override
    {
        Pool().Cleanup();
        CleanupRenderBufferManager();
        SetRenderManagerPtr(m_PreviousRenderManager);
        DestroySingleObject(m_CameraObject);
        RenderTextureOnRecordingDeviceTest::TearDown();
    }
    // A camera rendering into a 1024 x 768 viewport, or none.
    void Camera(bool rendering)
    {
        const Rectf viewport(0, 0, 1024, 768);
        m_RenderManager.SetCurrentCameraState(rendering ? m_CameraObject->GetInstanceID() : 0, viewport, viewport, false);
    }
    RenderBufferManager& Pool() { return GetRenderBufferManager(); }
    RenderTexture* Get(int width = 256, int height = 256, unsigned flags = 0, RenderTextureReadWrite readWrite = kRTReadWriteDefault,
                       int antiAliasing = 1)
    {
        return Pool().GetTempBuffer(width, height, kDepthFormat24, kRTFormatARGB32, flags, readWrite, antiAliasing);
    }
    static bool Alive(int id) { return Object::IDToPointer(id) != nullptr; }

    RenderManager m_RenderManager;
    RenderManager* m_PreviousRenderManager = nullptr;
    // Any live object stands for the rendering camera.
    Object* m_CameraObject = nullptr;
};

TEST_F(RenderBufferManagerTest, Requests_AreNamedByCount_AndReturnedOnesAreReusedWithResetSettings)
{
    RenderTexture* first = Get();
    RenderTexture* second = Get();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_STREQ("TempBuffer 1 256x256", first->GetName());
    EXPECT_STREQ("TempBuffer 2 256x256", second->GetName());
    EXPECT_EQ(61, first->GetHideFlags());
    EXPECT_TRUE(first->IsCreated());

    first->SetWrapMode(kTexWrapRepeat);
    first->SetAnisoLevel(5);
    Pool().ReleaseTempBuffer(first);
    Pool().GarbageCollect(15);
    EXPECT_EQ(first, Get()) << "the same settings the next frame";
    EXPECT_EQ(kTexWrapClamp, first->GetWrapMode());
    EXPECT_EQ(0, first->GetAnisoLevel());

    Pool().ReleaseTempBuffer(first);
    Pool().ReleaseTempBuffer(second);
    GetGraphicsCaps().hasSRGBReadWrite = true;
    RenderTexture* other = Get(256, 256, 0, kRTReadWriteDefault, 2);
    EXPECT_NE(first, other) << "anti-aliasing differs";
    EXPECT_NE(second, other);
    EXPECT_EQ(3, Pool().GetCreatedCount());
}

TEST_F(RenderBufferManagerTest, ARequestDifferingInSRGB_MakesANewTexture)
{
    SetActiveColorSpaceQuery([] { return (int)kLinearColorSpace; });
    RenderTexture* linear = Get(64, 64, 0, kRTReadWriteLinear);
    ASSERT_NE(nullptr, linear);
    EXPECT_FALSE(linear->GetSRGBReadWrite());
    Pool().ReleaseTempBuffer(linear);
    RenderTexture* sRGB = Get(64, 64, 0, kRTReadWriteSRGB);
    ASSERT_NE(nullptr, sRGB);
    EXPECT_TRUE(sRGB->GetSRGBReadWrite());
    EXPECT_NE(linear, sRGB);
    SetActiveColorSpaceQuery(nullptr);
}

TEST_F(RenderBufferManagerTest, FreeTextures_DieOnTheSixteenthCollection_OrAtOnceAfterALoad)
{
    RenderTexture* kept = Get();
    RenderTexture* loaded = Get(128, 128);
    const int keptID = kept->GetInstanceID(), loadedID = loaded->GetInstanceID();
    Pool().ReleaseTempBuffer(kept);
    for (int frame = 1; frame <= 15; ++frame)
        Pool().GarbageCollect(15);
    EXPECT_TRUE(Alive(keptID)) << "15 collections";
    Pool().GarbageCollect(15);
    EXPECT_FALSE(Alive(keptID)) << "the 16th";
    EXPECT_TRUE(Alive(loadedID)) << "a borrowed texture is never collected";

    Pool().ReleaseTempBuffer(loaded);
    Pool().GarbageCollect(0);
    EXPECT_FALSE(Alive(loadedID));
    EXPECT_EQ(0u, Pool().GetFreeCount());
}

TEST_F(RenderBufferManagerTest, SizesFromTheCamera_AndInvalidRequestsGiveNullSilently)
{
    struct Case
    {
        int width, height;
        unsigned flags;
        int antiAliasing;
        bool camera;
        int expectedWidth, expectedHeight;  // 0: null
    };
    const Case cases[] = {
        { -2, -2, 0, 1, true, 512, 384 },
        { -2, 300, 0, 1, true, 512, 768 },
        { 0, 0, 0, 1, false, 0, 0 },
        { 256, 256, 0, 3, true, 0, 0 },
        { 128, 64, kRBCubemap, 1, true, 0, 0 },
        { 0, 0, kRBCubemap, 1, true, 0, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " flags " << c.flags << " aa " << c.antiAliasing);
        Camera(c.camera);
        RenderTexture* texture = Get(c.width, c.height, c.flags, kRTReadWriteDefault, c.antiAliasing);
        if (c.expectedWidth == 0)
        {
            EXPECT_EQ(nullptr, texture);
            continue;
        }
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.expectedWidth, texture->GetWidth());
        EXPECT_EQ(c.expectedHeight, texture->GetHeight());
    }
    EXPECT_EQ("", m_Log->Text());
}

TEST_F(RenderBufferManagerTest, LazyRequests_CreateOnFirstActivation_AndReusedOnesAreDiscarded)
{
    RenderTexture* lazy = Get(64, 64, kRBCreatedLazy);
    ASSERT_NE(nullptr, lazy);
    EXPECT_FALSE(lazy->IsCreated());
    EXPECT_TRUE(RenderTexture::SetActive(lazy));
    EXPECT_TRUE(lazy->IsCreated());
    RenderTexture::SetActive(nullptr);
    Pool().ReleaseTempBuffer(lazy);

    const int discards = m_Device.GetCallCount(RecordingGfxDevice::kDiscardContents);
    EXPECT_EQ(lazy, Get(64, 64, kRBCreatedLazy));
    EXPECT_TRUE(lazy->GetDiscardOnReuseFlag());
    EXPECT_EQ(discards + 2, m_Device.GetCallCount(RecordingGfxDevice::kDiscardContents)) << "colour and depth";
}

TEST_F(RenderBufferManagerTest, ForeignAndTwiceReturnedTextures_AreRefused_AndDestroyedOnesAreSkipped)
{
    RenderTexture& foreign = Make(64, 64);
    Pool().ReleaseTempBuffer(&foreign);
    RenderTexture* borrowed = Get();
    Pool().ReleaseTempBuffer(borrowed);
    Pool().ReleaseTempBuffer(borrowed);
    const char* message = "Attempting to release RenderTexture that were not gotten as a temp buffer";
    EXPECT_EQ(2u, m_Log->Count(message));
    EXPECT_EQ(foreign.GetInstanceID(), m_Log->Entries()[0].instanceID);
    EXPECT_EQ(1u, Pool().GetFreeCount()) << "changes nothing";

    DestroySingleObject(borrowed);
    RenderTexture* fresh = Get();
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(2, Pool().GetCreatedCount()) << "the destroyed free texture is skipped";
    EXPECT_EQ(1u, Pool().GetFreeCount());
    Pool().GarbageCollect(0);
    EXPECT_EQ(0u, Pool().GetFreeCount()) << "and dropped later";

    const int freshID = fresh->GetInstanceID();
    RenderTexture* free = Get(32, 32);
    const int freeID = free->GetInstanceID();
    Pool().ReleaseTempBuffer(free);
    Pool().Cleanup();
    EXPECT_FALSE(Alive(freshID));
    EXPECT_FALSE(Alive(freeID));
    EXPECT_EQ(0u, Pool().GetTakenCount());
}

TEST(RenderTextureMapTest, ReleasedSurfacesAnswerNull_AndEveryLiveEntryAnswersAfterChurn)
{
    RenderTextureMap::Initialize();
    ASSERT_NE(nullptr, RenderTextureMap::s_Map);
    const size_t start = RenderTextureMap::GetCount();
    // Fake surface and texture addresses: the map only compares them.
    std::vector<char> surfaces(4096 * 16);
    auto surface = [&](int i) { return reinterpret_cast<const RenderSurfaceBase*>(&surfaces[(size_t)i * 16]); };
    auto texture = [](int i) { return reinterpret_cast<RenderTexture*>((uintptr_t)(i + 1) * 64); };
    std::mt19937 random(7);
    std::vector<bool> live(4096, false);
    for (int step = 0; step < 10000; ++step)
    {
        const int i = (int)(random() % 4096);
        if (live[i] && random() % 2 == 0)
        {
            RenderTextureMap::Remove(surface(i));
            live[i] = false;
        }
        else
        {
            RenderTextureMap::Update(surface(i), texture(i));
            live[i] = true;
        }
    }
    size_t count = 0;
    for (int i = 0; i < 4096; ++i)
    {
        EXPECT_EQ(live[i] ? texture(i) : nullptr, RenderTextureMap::Query(surface(i))) << i;
        count += live[i] ? 1 : 0;
    }
    EXPECT_EQ(start + count, RenderTextureMap::GetCount());
    RenderTextureMap::Update(nullptr, texture(0));
    EXPECT_EQ(nullptr, RenderTextureMap::Query(nullptr));
    for (int i = 0; i < 4096; ++i)
        RenderTextureMap::Remove(surface(i));
    EXPECT_EQ(start, RenderTextureMap::GetCount());
}
}  // namespace
