#include "PlatformDependent/iPhonePlayer/WebRequest/Transports/TransportiPhone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Classes/Zuvev/ZuvevWWWConnection.h"
#include "Platform/Http/Testing/LoopbackHttpServer.h"
#include "Runtime/WebRequest/DownloadHandler/DownloadHandlerBuffer.h"
#include "Runtime/WebRequest/UploadHandler/UploadHandlerRaw.h"

namespace
{
// What the shell's reports leave in the download handler.
class CountingDownload : public DownloadHandlerBuffer
{
public:
    void OnReceiveContentLength(uint64_t length) override
    {
        lengths.push_back(length);
        DownloadHandlerBuffer::OnReceiveContentLength(length);
    }
    void OnCompleteContent() override
    {
        ++completions;
        DownloadHandlerBuffer::OnCompleteContent();
    }
    std::string Body() const { return std::string(reinterpret_cast<const char*>(GetBytes()), GetLength()); }

    std::vector<uint64_t> lengths;
    int completions = 0;

    // Lives on the stack of the tests.
    ~CountingDownload() override {}
};

// A body that answers the transmissions it is given, in turn, over a fixed
// count of bytes left.
class ScriptedUpload : public UploadHandler
{
public:
    ScriptedUpload(uint64_t left, std::vector<uint64_t> answers) : m_Left(left), m_Answers(std::move(answers)) {}
    ~ScriptedUpload() override {}

    void Reset() override {}
    uint64_t TransmitBytes(void* destination, size_t size, size_t count) override
    {
        offered.push_back(uint64_t(size) * count);
        uint64_t answer = m_Answers.empty() ? 0 : m_Answers.front();
        if (!m_Answers.empty())
            m_Answers.erase(m_Answers.begin());
        if (answer != SIGNAL_ABORT)
            memset(destination, 'a' + int(offered.size()) - 1, size_t(answer));
        return answer;
    }
    uint64_t GetNumBytesLeft() const override { return m_Left; }
    const uint8_t* GetBytes() const override { return nullptr; }
    uint64_t GetBytesSent() const override { return 0; }
    float GetProgress() const override { return 0.0F; }
    void OnSentData(uint64_t bytesSent) override { sent.push_back(bytesSent); }

    std::vector<uint64_t> offered;
    std::vector<uint64_t> sent;

private:
    uint64_t m_Left;
    std::vector<uint64_t> m_Answers;
};

// In place of the shell's connection: records what the transport starts and
// sends, runs nothing. The shell's own connection is put back afterwards.
class TransportiPhoneOnRecordingShell : public ::testing::Test
{
protected:
    struct Start { std::string method, url; bool hasHeaders; ZuvevWWWHeaders headers; };
    struct Send { std::string body; bool wait; };

    void SetUp() override
    {
        s_This = this;
        ZuvevShellWWWFunctions functions;
        functions.start = [](void*, const char* method, const ZuvevWWWHeaders* headers, const char* url) {
            s_This->starts.push_back({method, url, headers != nullptr, headers != nullptr ? *headers : ZuvevWWWHeaders()});
            return reinterpret_cast<ZuvevWWWConnection*>(&s_This->starts);
        };
        functions.send = [](ZuvevWWWConnection*, const void* data, unsigned length, bool wait) {
            s_This->sends.push_back({data != nullptr ? std::string(static_cast<const char*>(data), length) : std::string(), wait});
        };
        functions.cancel = [](ZuvevWWWConnection*) { ++s_This->cancels; };
        ZuvevShellSetWWWFunctions(&functions);
    }
    void TearDown() override
    {
        InstallWWWConnection();
        s_This = nullptr;
    }

    std::vector<Start> starts;
    std::vector<Send> sends;
    int cancels = 0;
    static TransportiPhoneOnRecordingShell* s_This;
};
TransportiPhoneOnRecordingShell* TransportiPhoneOnRecordingShell::s_This = nullptr;

const uint64_t kComplete = TransportiPhone::kCompleteContentOnFinish;
}

TEST_F(TransportiPhoneOnRecordingShell, DoRequest_MethodTextsAndHeaders)
{
    struct Case { int method; const char* custom; const char* text; };
    const Case cases[] = {
        {kWebRequestMethodGET, nullptr, "GET"},   {kWebRequestMethodPOST, nullptr, "POST"},
        {kWebRequestMethodPUT, "X", "PUT"},       {kWebRequestMethodHEAD, nullptr, "HEAD"},
        {kWebRequestMethodCustom, "PATCH", "PATCH"}, {5, "PATCH", "unknown"}, {-1, nullptr, "unknown"},
    };
    for (const Case& c : cases)
    {
        TransportiPhone transport;
        EXPECT_EQ(0, transport.DoRequest("http://x/", kComplete, c.method, c.custom, false, false, nullptr, nullptr, nullptr,
                                         nullptr, false));
        EXPECT_EQ(c.text, starts.back().method);
        EXPECT_FALSE(starts.back().hasHeaders) << "no headers given, none passed";
    }
    HeaderHelper headers;
    headers.SetUnvalidated("b", "2");
    headers.SetUnvalidated("A", "1");
    TransportiPhone transport;
    transport.DoRequest("http://x/", kComplete, kWebRequestMethodGET, nullptr, true, true, &headers, nullptr, nullptr, nullptr, true);
    ZuvevWWWHeaders expected = {{"A", "1"}, {"b", "2"}};
    EXPECT_EQ(expected, starts.back().headers);
    ASSERT_EQ(starts.size(), sends.size());
    EXPECT_TRUE(sends.back().wait);
    EXPECT_EQ("", sends.back().body);
}

TEST_F(TransportiPhoneOnRecordingShell, Body_IsWhatTheUploadTransmits_AbortAnswers17AndSendsNothing)
{
    // Three bytes, then 0: the body ends at what was sent.
    ScriptedUpload early(10, {2, 1, 0, 5});
    TransportiPhone transport;
    EXPECT_EQ(0, transport.DoRequest("http://x/", kComplete, kWebRequestMethodPOST, nullptr, false, false, nullptr, &early,
                                     nullptr, nullptr, false));
    EXPECT_EQ((std::vector<uint64_t>{10, 8, 7}), early.offered);
    ASSERT_EQ(1u, sends.size());
    EXPECT_EQ("aab", sends[0].body);

    ScriptedUpload aborting(4, {1, UploadHandler::SIGNAL_ABORT});
    TransportiPhone aborted;
    EXPECT_EQ(17, aborted.DoRequest("http://x/", kComplete, kWebRequestMethodPOST, nullptr, false, false, nullptr, &aborting,
                                    nullptr, nullptr, false));
    EXPECT_EQ(2u, starts.size()) << "the connection is made";
    EXPECT_EQ(1u, sends.size()) << "but nothing is sent";

    // A raw body without bytes is never asked: nothing is left to send.
    UploadHandlerRaw* empty = new UploadHandlerRaw(nullptr, 0);
    TransportiPhone plain;
    EXPECT_EQ(0, plain.DoRequest("http://x/", kComplete, kWebRequestMethodPOST, nullptr, false, false, nullptr, empty, nullptr,
                                 nullptr, false));
    EXPECT_EQ(2u, sends.size());
    empty->Release();

    // More than the shell's 32-bit length: refused before anything is asked for.
    ScriptedUpload huge(uint64_t(1) << 32, {});
    TransportiPhone tooLarge;
    EXPECT_EQ(17, tooLarge.DoRequest("http://x/", kComplete, kWebRequestMethodPOST, nullptr, false, false, nullptr, &huge,
                                     nullptr, nullptr, false));
    EXPECT_TRUE(huge.offered.empty());
    EXPECT_EQ("request body too large", tooLarge.GetSystemError());
    EXPECT_EQ(2u, sends.size());
}

TEST_F(TransportiPhoneOnRecordingShell, AbortedTransport_Answers17AndStartsNothing)
{
    CountingDownload download;
    TransportiPhone transport;
    transport.Abort();
    EXPECT_FALSE(transport.IsAborted()) << "nothing to abort before a request";
    transport.DoRequest("http://x/", kComplete, kWebRequestMethodGET, nullptr, false, false, nullptr, nullptr, &download,
                        nullptr, false);
    transport.Abort();
    EXPECT_TRUE(transport.IsAborted());
    EXPECT_LE(1, cancels);
    EXPECT_EQ(17, transport.DoRequest("http://x/", kComplete, kWebRequestMethodGET, nullptr, false, false, nullptr, nullptr,
                                      nullptr, nullptr, false));
    EXPECT_EQ(1u, starts.size());
    EXPECT_EQ(1u, sends.size());
    // Data after the abort is dropped.
    ZuvevReportWWWReceivedData(&transport, "x", 1, 0);
    EXPECT_EQ(0u, download.GetLength());
}

TEST_F(TransportiPhoneOnRecordingShell, Reports_DropARedirectsBody_DeliverOthers)
{
    struct Case { int status; bool withResponse; bool delivered; };
    const Case cases[] = {
        {200, true, true},  {300, true, false}, {302, true, false}, {304, true, true},  {306, true, true},
        {307, true, false}, {308, true, true},  {404, true, true},  {302, false, true},
    };
    for (const Case& c : cases)
    {
        CountingDownload download;
        StatusHelper status;
        HeaderHelper headers;
        ResponseHelper response(status, headers);
        {
            TransportiPhone transport;
            transport.DoRequest("http://x/", kComplete, kWebRequestMethodGET, nullptr, false, false, nullptr, nullptr, &download,
                                c.withResponse ? &response : nullptr, false);
            ZuvevReportWWWReceivedResponse(&transport, c.status, 4, "Status: HTTP/1.1 x\nX-A: 1\n");
            ZuvevReportWWWReceivedData(&transport, "body", 4, 4);
            ZuvevReportWWWFinishedLoadingData(&transport);
            ZuvevReportWWWReceivedData(&transport, "late", 4, 4);
        }
        EXPECT_EQ(c.delivered ? "body" : "", download.Body()) << c.status;
        EXPECT_EQ(1, download.completions) << c.status;
        if (c.withResponse)
        {
            EXPECT_EQ(c.status, status.GetStatusCode());
            EXPECT_EQ("1", headers.GetHeader("x-a"));
        }
    }
}

TEST_F(TransportiPhoneOnRecordingShell, CompletionMode_OnlyAllOnesCompletes_AFailureNever)
{
    struct Case { uint64_t mode; int errorCode; int completions; };
    const Case cases[] = {{kComplete, 0, 1}, {0, 0, 0}, {1, 0, 0}, {kComplete, -1004, 0}, {kComplete, 500, 1}};
    for (const Case& c : cases)
    {
        CountingDownload download;
        TransportiPhone transport;
        transport.DoRequest("http://x/", c.mode, kWebRequestMethodGET, nullptr, false, false, nullptr, nullptr, &download,
                            nullptr, false);
        if (c.errorCode != 0)
            ZuvevReportWWWStatusError(&transport, c.errorCode, "went wrong");
        ZuvevReportWWWFinishedLoadingData(&transport);
        ZuvevReportWWWFinishedLoadingData(&transport);
        EXPECT_EQ(c.completions, download.completions) << c.mode << " " << c.errorCode;
        EXPECT_EQ(c.errorCode != 0 ? "went wrong" : "", transport.GetSystemError());
    }
}

TEST_F(TransportiPhoneOnRecordingShell, SentData_ReachesTheUploadHandler)
{
    ScriptedUpload upload(0, {});
    TransportiPhone transport;
    transport.DoRequest("http://x/", kComplete, kWebRequestMethodPUT, nullptr, false, false, nullptr, &upload, nullptr, nullptr,
                        false);
    EXPECT_TRUE(upload.offered.empty());
    ZuvevReportWWWSentData(&transport, 3, 9);
    ZuvevReportWWWSentData(&transport, 9, 9);
    EXPECT_EQ((std::vector<uint64_t>{3, 9}), upload.sent);
}

namespace
{
struct Outcome
{
    int64_t status;
    std::string error, body;
    std::vector<uint64_t> lengths;
    int completions;
    std::string location, statusLine;
};

Outcome Fetch(const std::string& url, bool wait, uint64_t mode = TransportiPhone::kCompleteContentOnFinish,
              UploadHandler* upload = nullptr)
{
    CountingDownload download;
    StatusHelper status;
    HeaderHelper headers;
    ResponseHelper response(status, headers);
    TransportiPhone transport;
    EXPECT_EQ(0, transport.DoRequest(url.c_str(), mode, upload != nullptr ? kWebRequestMethodPOST : kWebRequestMethodGET,
                                     nullptr, false, false, nullptr, upload, &download, &response, wait));
    if (!wait)
        transport.BlockUntilDone();
    EXPECT_TRUE(transport.IsDone());
    transport.Finalize();
    return Outcome{status.GetStatusCode(), transport.GetSystemError(), download.Body(), download.lengths,
                   download.completions, headers.GetHeader("Location"), headers.GetHeader("Status")};
}
}

TEST(TransportiPhone, OverTheShellsConnection_FillsTheResponseAndTheDownload)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response ok;
    ok.body = "hello";
    ok.headers = "X-A:   \r\n";
    server.SetResponse("/ok", ok);
    LoopbackHttpServer::Response missing;
    missing.status = 404;
    missing.body = "gone";
    server.SetResponse("/missing", missing);
    LoopbackHttpServer::Response moved;
    moved.status = 302;
    moved.body = "old body";
    moved.headers = "Location: /ok\r\n";
    server.SetResponse("/moved", moved);
    LoopbackHttpServer::Response unknown;
    unknown.body = "xyz";
    unknown.sendLength = false;
    server.SetResponse("/unknown", unknown);

    Outcome plain = Fetch(server.URL("/ok"), false);
    EXPECT_EQ(200, plain.status);
    EXPECT_EQ("HTTP/1.1 200 OK", plain.statusLine);
    EXPECT_EQ("hello", plain.body);
    EXPECT_EQ(std::vector<uint64_t>{5}, plain.lengths);
    EXPECT_EQ(1, plain.completions);
    EXPECT_EQ("", plain.error);

    // An answer of 400 or more is no failure: its phrase is the error text, the body the content.
    Outcome notFound = Fetch(server.URL("/missing"), false);
    EXPECT_EQ(404, notFound.status);
    EXPECT_EQ("Not Found", notFound.error);
    EXPECT_EQ("gone", notFound.body);
    EXPECT_EQ(1, notFound.completions);

    Outcome followed = Fetch(server.URL("/moved"), false);
    EXPECT_EQ(200, followed.status);
    EXPECT_EQ("hello", followed.body);

    // Waiting: the redirect is the answer; its body is dropped.
    Outcome waited = Fetch(server.URL("/moved"), true);
    EXPECT_EQ(302, waited.status);
    EXPECT_EQ(server.URL("/ok"), waited.location);
    EXPECT_EQ("", waited.body);
    EXPECT_TRUE(waited.lengths.empty());

    Outcome incomplete = Fetch(server.URL("/ok"), false, 0);
    EXPECT_EQ("hello", incomplete.body);
    EXPECT_EQ(0, incomplete.completions) << "another completion mode leaves the content incomplete";

    Outcome noLength = Fetch(server.URL("/unknown"), false);
    EXPECT_EQ("xyz", noLength.body);
    EXPECT_TRUE(noLength.lengths.empty()) << "an unknown length is not passed on";

    Outcome refused = Fetch("http://127.0.0.1:1/none", false);
    EXPECT_GT(0, refused.status) << "the platform's error code";
    EXPECT_NE("", refused.error);
    EXPECT_EQ(0, refused.completions) << "a failed request never completes its content";
}

TEST(TransportiPhone, CustomMethodThatIsNoToken_IsRefusedUnsent)
{
    LoopbackHttpServer server;
    CountingDownload download;
    TransportiPhone transport;
    EXPECT_EQ(0, transport.DoRequest(server.URL("/").c_str(), TransportiPhone::kCompleteContentOnFinish, kWebRequestMethodCustom,
                                     "GET / HTTP/1.1\r\nX-Injected: 1\r\n", false, false, nullptr, nullptr, &download, nullptr,
                                     false));
    transport.BlockUntilDone();
    transport.Finalize();
    EXPECT_NE("", transport.GetSystemError());
    EXPECT_FALSE(download.IsContentComplete());
    EXPECT_TRUE(server.Requests().empty());
}

TEST(TransportiPhone, BodyEndedEarly_TheServerGetsWhatWasSent)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response ok;
    server.SetResponse("/post", ok);
    ScriptedUpload upload(6, {2, 1, 0});
    Outcome posted = Fetch(server.URL("/post"), false, TransportiPhone::kCompleteContentOnFinish, &upload);
    EXPECT_EQ(200, posted.status);
    std::vector<LoopbackHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("aab", requests[0].body);
    EXPECT_EQ("3", requests[0].Header("Content-Length"));
    EXPECT_FALSE(upload.sent.empty());
    EXPECT_EQ(3u, upload.sent.back());
}
