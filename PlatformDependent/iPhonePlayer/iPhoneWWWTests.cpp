#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

#include "Platform/Clock/PlatformClock.h"
#include "Platform/Http/Testing/FakeHttpTransport.h"
#include "Platform/Http/Testing/LoopbackHttpServer.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleStreamTestSupport.h"
#include "Runtime/Export/ZuvevWebStream.h"

IMPLEMENT_OBJECT_SERIALIZE(PersistentTestObject)
IMPLEMENT_OBJECT_SERIALIZE(DereferencingTestObject)
IMPLEMENT_OBJECT_SERIALIZE(BehaviourTestObject)

namespace
{
struct ReleaseWWW
{
    void operator()(WWW* www) const { www->Release(); }
};
typedef std::unique_ptr<iPhoneWWW, ReleaseWWW> WWWPtr;

WWWPtr Start(const std::string& url, const char* post = nullptr, int postLength = -1,
             const WWW::HeaderMap& headers = WWW::HeaderMap())
{
    return WWWPtr(static_cast<iPhoneWWW*>(WWW::Create(url.c_str(), post, postLength, headers)));
}

std::string HeaderOf(const HttpRequest& request, const std::string& name)
{
    for (const auto& header : request.headers)
        if (header.first == name)
            return header.second;
    return "<none>";
}
}

TEST(iPhoneWWW, HttpAndHttpsRequests_CarryTheEngineVersion_ReplacingTheCallers_FileURLsNone)
{
    FakeHttpTransport transport;
    WWW::HeaderMap headers = {{"X-Zuvev-Version", "1.0"}, {"X-Other", "kept"}};
    const char* urls[] = {"http://127.0.0.1/a", "https://127.0.0.1/a", "file:///tmp/a"};
    for (const char* url : urls)
        Start(url, nullptr, -1, headers)->BlockUntilDone();
    std::vector<HttpRequest> requests = transport.Requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ("5.3.2p4", HeaderOf(requests[0], "X-Zuvev-Version"));
    EXPECT_EQ("5.3.2p4", HeaderOf(requests[1], "X-Zuvev-Version"));
    EXPECT_EQ("1.0", HeaderOf(requests[2], "X-Zuvev-Version")) << "a file URL gets no version of ours";
    for (const HttpRequest& request : requests)
        EXPECT_EQ("kept", HeaderOf(request, "X-Other"));
    WWW::HeaderMap none = WWW::PrepareHeaders("file:///tmp/a", WWW::HeaderMap());
    EXPECT_TRUE(none.empty());
}

TEST(iPhoneWWW, PostDataChoosesTheMethod_LengthZeroIsAGetWithoutUploadHandler)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response response;
    response.body = "ok";
    response.headers = "X-Answer: 42\r\n";
    server.SetResponse("/m", response);
    struct Case { const char* post; int length; const char* method; bool upload; };
    Case cases[] = {{nullptr, -1, "GET", false}, {"body", 4, "POST", true}, {"", 0, "GET", false}};
    for (const Case& c : cases)
    {
        WWWPtr www = Start(server.URL("/m"), c.post, c.length);
        EXPECT_EQ(c.upload, www->HasUploadHandler()) << c.method;
        www->BlockUntilDone();
        EXPECT_TRUE(www->IsDone());
        EXPECT_EQ("", www->GetError());
        EXPECT_EQ(200, www->GetResponseStatusCode());
        EXPECT_NE(std::string::npos, www->GetResponseHeaders().find("X-Answer: 42\r\n"));
        EXPECT_EQ("ok", std::string(reinterpret_cast<const char*>(www->GetData()), www->GetSize()));
        EXPECT_EQ(1.0F, www->GetProgress());
        EXPECT_EQ(0.0, www->GetETA());
    }
    std::vector<LoopbackHttpServer::Request> seen = server.Requests();
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ("GET", seen[0].method);
    EXPECT_EQ("POST", seen[1].method);
    EXPECT_EQ("body", seen[1].body);
    EXPECT_EQ("GET", seen[2].method);
    EXPECT_EQ("", seen[2].body);
}

TEST(iPhoneWWW, StepByStep_UploadProgressProgressAndEta)
{
    ScopedManualTimeSource clock;
    struct Case { int64_t contentLength; float progressAfterChunk; double etaAfterChunk; };
    // 100 of 1000 bytes in the minimum elapsed time of 0.1 s: 900 bytes at 1000 bytes/s.
    // The shell reports lengths in 32 bits: a larger one arrives as the largest.
    Case cases[] = {{1000, 0.1F, 0.9}, {-1, 0.5F, 0.0}, {int64_t(1) << 40, 100.0F / float(UINT32_MAX), 0.0}};
    for (const Case& c : cases)
    {
        FakeHttpTransport::Script script;
        script.gated = true;
        script.sentBytes = 2;   // of 4
        script.contentLength = c.contentLength;
        script.chunkSizes = {100};
        FakeHttpTransport transport(script);
        WWWPtr www = Start("http://127.0.0.1/s", "abcd", 4);
        FakeHttpTransport::Connection* connection = transport.GetConnection(0);
        EXPECT_EQ(0.0F, www->GetUploadProgress());
        connection->Step();  // half the body sent
        EXPECT_EQ(0.5F, www->GetUploadProgress());
        connection->Step();  // the response
        EXPECT_EQ(0.5F, www->GetUploadProgress()) << "no body byte yet";
        EXPECT_FALSE(www->IsDone());
        connection->Step();  // 100 bytes
        EXPECT_EQ(1.0F, www->GetUploadProgress());
        EXPECT_FLOAT_EQ(c.progressAfterChunk, www->GetProgress()) << c.contentLength;
        if (c.contentLength == 1000)
        {
            EXPECT_DOUBLE_EQ(c.etaAfterChunk, www->GetETA());
        }
        EXPECT_FALSE(www->HasDownloadedOrMayBlock());
        EXPECT_FALSE(www->IsDone());
        connection->Step();  // the finish
        www->BlockUntilDone();
        EXPECT_TRUE(www->IsDone());
        EXPECT_TRUE(www->HasDownloadedOrMayBlock());
        EXPECT_EQ(1.0F, www->GetProgress());
        EXPECT_EQ(0.0, www->GetETA());
        EXPECT_EQ(100u, www->GetSize());
    }
}

TEST(iPhoneWWW, AbortedOrFailedTransfers_EndBlockUntilDoneAndAreDone)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response stall;
    stall.stall = true;
    stall.body = std::string(10, 'x');
    server.SetResponse("/stall", stall);

    WWWPtr stalled = Start(server.URL("/stall"));
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stalled->Cancel();
    });
    stalled->BlockUntilDone();
    canceller.join();
    EXPECT_TRUE(stalled->IsDone());
    EXPECT_FALSE(stalled->HasDownloadedOrMayBlock());

    // Nothing listens on port 1 of the loopback address.
    WWWPtr refused = Start("http://127.0.0.1:1/none");
    refused->BlockUntilDone();
    EXPECT_TRUE(refused->IsDone());
    EXPECT_NE("", refused->GetError());

    WWWPtr unsupported = Start("ftp://127.0.0.1/x");
    unsupported->BlockUntilDone();
    EXPECT_TRUE(unsupported->IsDone());
    EXPECT_EQ("unsupported URL", unsupported->GetError());
}

TEST(iPhoneWWW, HeaderWithLineBreak_RefusesTheRequestBeforeAnythingIsSent)
{
    LoopbackHttpServer server;
    WWW::HeaderMap headers = {{"X-A", "1\r\nX-Injected: yes"}};
    WWWPtr www = Start(server.URL("/a"), nullptr, -1, headers);
    www->BlockUntilDone();
    EXPECT_TRUE(www->IsDone());
    EXPECT_NE(std::string::npos, www->GetError().find("invalid request header"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST(iPhoneWWW, ReadingWhileTheConnectionAppends_SeesAConsistentBuffer)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response response;
    response.body = FakeHttpTransport::Body(4 * 1024 * 1024);
    server.SetResponse("/big", response);
    WWWPtr www = Start(server.URL("/big"));
    size_t lastSize = 0;
    while (!www->IsDone())
    {
        www->LockPartialData();
        size_t size = www->GetPartialSize();
        if (size > 0)
        {
            EXPECT_EQ(char(FakeHttpTransport::BodyByte(size - 1)), char(www->GetPartialData()[size - 1]));
        }
        www->UnlockPartialData();
        EXPECT_GE(size, lastSize);
        lastSize = size;
        float progress = www->GetProgress();
        EXPECT_TRUE(progress >= 0.0F && progress <= 1.0F);
        (void)www->GetETA();
        (void)www->GetUploadProgress();
        (void)www->GetResponseHeaders();
    }
    ASSERT_EQ(response.body.size(), www->GetSize());
    EXPECT_EQ(0, memcmp(response.body.data(), www->GetData(), www->GetSize()));
}

// Released between two chunks of a gated transfer, a download waits for its
// connection: the cancelled finish runs before the release returns, and no
// callback comes after it.
TEST(iPhoneWWW, ReleasedWhileTransferring_WaitsForTheCallbacksToStop)
{
    FakeHttpTransport::Script script;
    script.gated = true;
    script.chunkSizes = std::vector<size_t>(200, 1000);
    FakeHttpTransport transport(script);
    const int kDownloads = 20;
    for (int i = 0; i < kDownloads; ++i)
    {
        WWWPtr www = Start("http://127.0.0.1/r");
        FakeHttpTransport::Connection* connection = transport.GetConnection(size_t(i));
        connection->Step();  // the response
        connection->Step();  // one chunk
        const int beforeRelease = transport.CallbackCount();
        www.reset();
        EXPECT_EQ(beforeRelease + 1, transport.CallbackCount()) << "download " << i << ": only the finish, before the release returned";
    }
    const int afterReleases = transport.CallbackCount();
    EXPECT_EQ(3 * kDownloads, afterReleases);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(afterReleases, transport.CallbackCount()) << "a callback after its download was released";
}

namespace
{
class iPhoneWWWBundle : public AssetBundleStreamTest
{
protected:
    // A gated fake transport answering with the bundle's bytes in those
    // chunks, without a content length.
    std::unique_ptr<FakeHttpTransport> Serve(const std::vector<uint8_t>& bytes, const std::vector<size_t>& chunks)
    {
        FakeHttpTransport::Script script;
        script.gated = true;
        script.body.assign(bytes.begin(), bytes.end());
        script.chunkSizes = chunks;
        return std::make_unique<FakeHttpTransport>(script);
    }

    static void WaitForEstimate(WWW& www)
    {
        for (int i = 0; i < 5000 && www.GetEstimatedDownloadSize() == 0; ++i)
            Thread::Sleep(0.001);
    }
};
}

TEST_F(iPhoneWWWBundle, ABundleDownload_FeedsItsStream_TakesItsSizeAsLength_AndIsDoneAfterBlocking)
{
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    const size_t rest = bytes.size() - 3 - 60000 - 60000;
    std::unique_ptr<FakeHttpTransport> transport = Serve(bytes, {3, 60000, 60000, rest});
    WWWPtr www = Start("http://127.0.0.1/ui.rodov3i");
    FakeHttpTransport::Connection* connection = transport->GetConnection(0);
    connection->Step();  // the response, no length
    connection->Step();  // 3 bytes
    EXPECT_EQ(nullptr, www->GetZuvevWebStream());
    EXPECT_EQ(0.5F, www->GetProgress());
    connection->Step();
    ZuvevWebStream* stream = www->GetZuvevWebStream();
    ASSERT_NE(nullptr, stream) << "recognised once 13 bytes are there";
    WaitForEstimate(*www);
    ASSERT_EQ(bytes.size(), www->WWW::GetEstimatedDownloadSize());
    connection->Step();
    EXPECT_EQ(uint64_t(bytes.size()), uint64_t(www->GetEstimatedDownloadSize())) << "the stream's size stands in for the length";
    EXPECT_FLOAT_EQ(float(120003) / float(bytes.size()), www->GetProgress());
    EXPECT_FALSE(www->IsDone());
    connection->Step();  // the rest
    connection->Step();  // the finish
    www->BlockUntilDone();
    EXPECT_TRUE(www->IsDone()) << "the wait finishes the stream";
    EXPECT_EQ("", www->GetError());
    stream->GetOperation()->IntegrateMainThread();
    AssetBundle* bundle = dynamic_instanceID_cast_object<AssetBundle>(
        Object::IDToPointer(stream->GetOperation()->GetAssetBundleInstanceID()));
    ASSERT_NE(nullptr, bundle) << stream->GetOperation()->GetResultStr();
    m_Loaded.push_back(bundle);
    EXPECT_EQ(7, ButtonValue(*bundle));
}

TEST_F(iPhoneWWWBundle, ABundleDownloadCancelledMidway_EndsBlockUntilDoneAndIsDone)
{
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    std::unique_ptr<FakeHttpTransport> transport = Serve(bytes, {60000, 60000});
    WWWPtr www = Start("http://127.0.0.1/ui.rodov3i");
    FakeHttpTransport::Connection* connection = transport->GetConnection(0);
    connection->Step();
    connection->Step();
    ASSERT_NE(nullptr, www->GetZuvevWebStream());
    www->Cancel();
    www->BlockUntilDone();
    EXPECT_TRUE(www->IsDone());
    EXPECT_FALSE(www->GetZuvevWebStream()->IsAllDataFed());
}

TEST_F(iPhoneWWWBundle, PollingFromTheMainThreadWhileTheConnectionFeedsTheStream_SeesAConsistentDownload)
{
    const std::vector<uint8_t> bytes = BundleBytes(kBundle);
    LoopbackHttpServer server;
    LoopbackHttpServer::Response response;
    response.body.assign(bytes.begin(), bytes.end());
    response.sendLength = false;
    server.SetResponse("/ui.rodov3i", response);
    WWWPtr www = Start(server.URL("/ui.rodov3i"));
    while (!www->IsDone())
    {
        UpdateAllZuvevWebStreams();
        const float progress = www->GetProgress();
        EXPECT_TRUE(progress >= 0.0F && progress <= 1.0F) << progress;
        const size_t estimate = www->WWW::GetEstimatedDownloadSize();
        EXPECT_TRUE(estimate == 0 || estimate == bytes.size()) << estimate;
        EXPECT_FALSE(www->IsCached());
        EXPECT_EQ("", www->GetError());
        www->SetThreadPriority(www->GetThreadPriority() == kLowPriority ? kNormalPriority : kLowPriority);
    }
    // Done without a finished stream would mean the transfer failed: say why.
    EXPECT_EQ("", www->GetError());
    ZuvevWebStream* stream = www->GetZuvevWebStream();
    ASSERT_NE(nullptr, stream);
    EXPECT_FALSE(stream->IsListed());
    stream->GetOperation()->IntegrateMainThread();
    AssetBundle* bundle = dynamic_instanceID_cast_object<AssetBundle>(
        Object::IDToPointer(stream->GetOperation()->GetAssetBundleInstanceID()));
    ASSERT_NE(nullptr, bundle) << stream->GetOperation()->GetResultStr();
    m_Loaded.push_back(bundle);
}
