#include "Runtime/Export/ZuvevWebStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleStreamTestSupport.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Testing/LogCapture.h"

IMPLEMENT_OBJECT_SERIALIZE(PersistentTestObject)
IMPLEMENT_OBJECT_SERIALIZE(DereferencingTestObject)
IMPLEMENT_OBJECT_SERIALIZE(BehaviourTestObject)

namespace
{
const char* const kURL = "http://127.0.0.1/bundles/ui.rodov3i";

// A download whose bytes the test delivers, as a platform's data thread
// would: each chunk is appended and offered to the bundle stream.
class BufferWWW : public WWW
{
public:
    explicit BufferWWW(bool cached = false, const Hash128& version = Hash128(), uint32_t crc = 0)
        : WWW(cached, version, crc) {}

    void Receive(const uint8_t* bytes, size_t count)
    {
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
        FeedZuvevWebStream(false);
    }
    void Complete()
    {
        FeedZuvevWebStream(true);
        m_Complete = true;
        m_Ended = true;
    }
    void Fail() { m_Ended = true; }

    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() const override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    size_t GetPartialSize() const override { return m_Bytes.size(); }
    double GetETA() const override { return 0.0; }
    void LockPartialData() override { ++m_Locks; }
    void UnlockPartialData() override { --m_Locks; }
    void Cancel() override {}
    float GetProgress() const override { return 0.0F; }
    float GetUploadProgress() const override { return 0.0F; }
    std::string GetUrl() const override { return kURL; }
    bool HasDownloadedOrMayBlock() override { return m_Complete; }
    void BlockUntilDone() override {}
    int GetType() const override { return kWWWTypePlatform; }
    bool IsDownloadingDone() const override { return m_Ended; }

    int m_Locks = 0;

private:
    std::vector<uint8_t> m_Bytes;
    bool m_Complete = false;
    bool m_Ended = false;
};

struct ReleaseWWW
{
    void operator()(WWW* www) const { www->Release(); }
};
typedef std::unique_ptr<BufferWWW, ReleaseWWW> BufferWWWPtr;

class WebStreamTest : public AssetBundleStreamTest
{
protected:
    // Delivers the bytes in chunks of the given sizes, the last size repeated.
    static void Deliver(BufferWWW& www, const std::vector<uint8_t>& bytes, const std::vector<size_t>& sizes)
    {
        size_t done = 0;
        for (size_t i = 0; done < bytes.size(); ++i)
        {
            const size_t size = std::min(sizes[std::min(i, sizes.size() - 1)], bytes.size() - done);
            www.Receive(bytes.data() + done, size);
            done += size;
        }
    }

    // The bundle the stream's operation makes on the main thread.
    AssetBundle* Integrate(ZuvevWebStream& stream)
    {
        stream.GetOperation()->IntegrateMainThread();
        AssetBundle* bundle = dynamic_instanceID_cast_object<AssetBundle>(
            Object::IDToPointer(stream.GetOperation()->GetAssetBundleInstanceID()));
        if (bundle != nullptr)
            m_Loaded.push_back(bundle);
        return bundle;
    }
};
}

TEST_F(WebStreamTest, BundleInChunks_IsRecognisedWhateverTheFirstChunk_AndLoadsOnceUpdated)
{
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    const std::vector<std::vector<size_t> > cases = {{3}, {3, 9, 65536}, {12, 1, 4096}, {13, 65536}, {bytes.size()}};
    for (const std::vector<size_t>& sizes : cases)
    {
        BufferWWWPtr www(new BufferWWW());
        www->Receive(bytes.data(), std::min<size_t>(sizes[0], 12));
        EXPECT_EQ(nullptr, www->GetZuvevWebStream()) << "under 13 bytes nothing is decided yet";
        Deliver(*www, std::vector<uint8_t>(bytes.begin() + std::min<size_t>(sizes[0], 12), bytes.end()), sizes);
        ZuvevWebStream* stream = www->GetZuvevWebStream();
        ASSERT_NE(nullptr, stream) << "first chunk " << sizes[0];
        // The conversion thread reads the header in its own time.
        for (int i = 0; i < 5000 && www->GetEstimatedDownloadSize() == 0; ++i)
            Thread::Sleep(0.001);
        EXPECT_EQ(bytes.size(), www->GetEstimatedDownloadSize()) << "the archive size from the stream's header";
        www->Complete();
        EXPECT_EQ(0, www->m_Locks);
        EXPECT_TRUE(stream->IsAllDataFed());
        EXPECT_FALSE(www->IsDone()) << "finished by the next update only";
        EXPECT_TRUE(stream->IsListed());
        UpdateAllZuvevWebStreams();
        EXPECT_TRUE(www->IsDone());
        EXPECT_FALSE(stream->IsListed()) << "a finished stream leaves the list";
        EXPECT_EQ("", www->GetError());
        EXPECT_FALSE(www->IsCached());
        AssetBundle* bundle = Integrate(*stream);
        ASSERT_NE(nullptr, bundle) << stream->GetOperation()->GetResultStr();
        EXPECT_EQ(7, ButtonValue(*bundle));
        for (AssetBundle* loaded : m_Loaded)
            UnloadAssetBundle(loaded, true);
        m_Loaded.clear();
    }
}

TEST_F(WebStreamTest, ContentThatIsNoArchive_NeverGetsAStream)
{
    const std::vector<std::string> contents = {"", "hi", "ZuvevF", "not an archive, but long enough", "ZuvevFSX and more"};
    for (const std::string& content : contents)
    {
        BufferWWWPtr www(new BufferWWW());
        Deliver(*www, std::vector<uint8_t>(content.begin(), content.end()), {5});
        www->Complete();
        EXPECT_EQ(nullptr, www->GetZuvevWebStream()) << content;
        EXPECT_TRUE(www->IsDone());
        EXPECT_EQ("", www->GetError());
        EXPECT_EQ(0u, www->GetEstimatedDownloadSize());
    }
}

TEST_F(WebStreamTest, FailedFinish_FailsAtOnce_AndTheErrorNamesTheURL_Once)
{
    // A whole content shorter than the longest signature is still tested: a
    // bare header that cannot finish.
    LogCapture log;
    const char raw[] = "ZuvevRaw\0\0\0";
    BufferWWWPtr www(new BufferWWW());
    www->Receive(reinterpret_cast<const uint8_t*>(raw), sizeof(raw) - 1);
    EXPECT_EQ(nullptr, www->GetZuvevWebStream());
    www->Complete();
    ZuvevWebStream* stream = www->GetZuvevWebStream();
    ASSERT_NE(nullptr, stream);
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_TRUE(stream->IsAllDataFed());
    EXPECT_TRUE(stream->IsFinished()) << "without any update";
    EXPECT_TRUE(www->IsDone());
    const std::string expected = std::string("Failed to decompress data for the AssetBundle '") + kURL + "'. URL: " + kURL;
    EXPECT_EQ(expected, www->GetError());
    EXPECT_EQ(expected, www->GetError()) << "the URL is added once";
    EXPECT_EQ(expected, www->GetCachedErrorString());
}

TEST_F(WebStreamTest, TransferEndedWithoutItsContent_IsDone_AndTheWaitReturns)
{
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    BufferWWWPtr www(new BufferWWW());
    www->Receive(bytes.data(), 65536);
    ZuvevWebStream* stream = www->GetZuvevWebStream();
    ASSERT_NE(nullptr, stream);
    EXPECT_FALSE(www->IsDone());
    www->Fail();
    EXPECT_TRUE(www->IsDone()) << "the stream never gets the rest";
    bool ended = false;
    stream->WaitForThreadDecompression([&] { return ended = true; });
    EXPECT_TRUE(ended);
    EXPECT_FALSE(stream->IsFinished());
}

TEST_F(WebStreamTest, ThreadPriority_ReachesTheConversion_BeforeAndAfterTheStreamExists)
{
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    BufferWWWPtr www(new BufferWWW());
    www->SetThreadPriority(kLowPriority);
    www->Receive(bytes.data(), 4096);
    ASSERT_NE(nullptr, www->GetZuvevWebStream());
    AssetBundleLoadFromStreamAsyncOperation* operation = www->GetZuvevWebStream()->GetOperation();
    EXPECT_EQ(int(kLowPriority), operation->GetPriority());
    www->SetThreadPriority(kHighPriority);
    EXPECT_EQ(kHighPriority, www->GetThreadPriority());
    EXPECT_EQ(int(kHighPriority), operation->GetPriority());
}

TEST_F(WebStreamTest, CacheFlagVersionAndCRC_ReachTheStream)
{
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    LogCapture log;
    struct Case { bool cached; uint32_t crc; bool failed; bool isCached; };
    const Case cases[] = {{true, m_LastCrc, false, true}, {false, 0, false, false}, {false, m_LastCrc ^ 1, true, false}};
    for (const Case& c : cases)
    {
        BufferWWWPtr www(new BufferWWW(c.cached, Hash128(1, 2), c.crc));
        EXPECT_EQ(c.cached, www->IsCached()) << "the flag until there is a stream";
        Deliver(*www, bytes, {65536});
        www->Complete();
        ZuvevWebStream* stream = www->GetZuvevWebStream();
        ASSERT_NE(nullptr, stream);
        EXPECT_EQ(c.failed, stream->HasFailed()) << stream->GetError();
        EXPECT_EQ(c.isCached, www->IsCached()) << "the stream's answer";
        if (c.cached)
        {
            EXPECT_EQ(GetCachingManager().GetCurrentCache().GetFolder(Cache::URLToPath(kURL, Hash128(1, 2)), false),
                      stream->GetOperation()->GetFolderPath());
        }
        if (c.failed)
        {
            EXPECT_NE(std::string::npos, www->GetError().find("CRC Mismatch")) << www->GetError();
        }
    }
}

TEST(WebStreamList, ReleaseUnlinks_UpdatesVisitOnlyListedStreams_CleanupReleasesNothing)
{
    // Streams without data: the operation exists, nothing is converted.
    ZuvevWebStream* first = new ZuvevWebStream(kURL, Hash128(), 0, false);
    ZuvevWebStream* dropped = new ZuvevWebStream(kURL, Hash128(), 0, false);
    ZuvevWebStream* last = new ZuvevWebStream(kURL, Hash128(), 0, false);
    for (ZuvevWebStream* stream : {first, dropped, last, dropped})
        stream->Retain();
    dropped->Release();
    EXPECT_TRUE(dropped->IsListed()) << "count 2 to 1 keeps it";
    dropped->Release();  // freed: a later visit would show under the address sanitizer
    UpdateAllZuvevWebStreams();
    EXPECT_TRUE(first->IsListed()) << "nothing fed yet";
    EXPECT_TRUE(last->IsListed());
    EXPECT_FALSE(first->IsFinished());

    CleanupZuvevWebStreams();
    EXPECT_FALSE(first->IsListed());
    EXPECT_FALSE(last->IsListed());
    UpdateAllZuvevWebStreams();  // no list: nothing to visit
    InitializeZuvevWebStreams();
    ZuvevWebStream* later = new ZuvevWebStream(kURL, Hash128(), 0, false);
    later->Retain();
    EXPECT_TRUE(later->IsListed());
    // The owners' releases free them (the leak check sees any left).
    for (ZuvevWebStream* stream : {first, last, later})
        stream->Release();
}
