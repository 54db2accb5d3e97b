#include "Classes/Zuvev/ZuvevWWWConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Http/Testing/LoopbackHttpServer.h"

namespace
{
// The engine's side of a request: records the reports it receives, in order
// ("response 200 5", consecutive body chunks as one "data N"), and counts
// any that arrive after its connection was cancelled or destroyed.
class RecordingTransport
{
public:
    std::vector<std::string> Events() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }
    std::string HeaderText() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_HeaderText;
    }
    size_t BytesReceived() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Bytes;
    }
    void WaitForBytes(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Bytes >= count || m_Finished; });
    }
    // From now on every report is a fault.
    void Closed() { m_Closed.store(true); }
    int LateReports() const { return m_LateReports.load(); }
    // The next body chunk's report takes this long.
    void SlowDownNextChunk(std::chrono::milliseconds delay) { m_SlowChunk.store(int(delay.count())); }
    bool InReport() const { return m_InReport.load(); }

    static const ZuvevWWWReports& Reports()
    {
        static const ZuvevWWWReports reports = [] {
            ZuvevWWWReports r;
            r.receivedResponse = [](void* udata, int status, unsigned length, const char* header) {
                Of(udata).Add("response " + std::to_string(status) + " " + std::to_string(length), header);
            };
            r.receivedData = [](void* udata, const void*, unsigned length, unsigned) { Of(udata).Data(length); };
            r.sentData = [](void* udata, unsigned sent, unsigned total) {
                Of(udata).Add("sent " + std::to_string(sent) + "/" + std::to_string(total));
            };
            r.statusError = [](void* udata, int code, const char* message) {
                Of(udata).Add("status-error " + std::to_string(code) + " " + (message != nullptr ? message : "(null)"));
            };
            r.finishedLoadingData = [](void* udata) { Of(udata).Add("finished"); };
            return r;
        }();
        return reports;
    }

private:
    static RecordingTransport& Of(void* udata) { return *static_cast<RecordingTransport*>(udata); }

    void Add(const std::string& event, const char* header = nullptr)
    {
        if (m_Closed.load())
            ++m_LateReports;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back(event);
        if (header != nullptr)
            m_HeaderText = header;
        m_Finished = m_Finished || event == "finished";
        m_Changed.notify_all();
    }
    void Data(unsigned length)
    {
        m_InReport.store(true);
        if (int delay = m_SlowChunk.exchange(0))
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        if (m_Closed.load())
            ++m_LateReports;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Events.empty() || m_Events.back().compare(0, 5, "data ") != 0)
                m_Events.push_back("data 0");
            m_Bytes += length;
            size_t total = std::stoul(m_Events.back().substr(5)) + length;
            m_Events.back() = "data " + std::to_string(total);
            m_Changed.notify_all();
        }
        m_InReport.store(false);
    }

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Events;
    std::string m_HeaderText;
    size_t m_Bytes = 0;
    bool m_Finished = false;
    std::atomic<bool> m_Closed{false};
    std::atomic<int> m_LateReports{0};
    std::atomic<int> m_SlowChunk{0};
    std::atomic<bool> m_InReport{false};
};

typedef std::vector<std::string> Events;

class WWWConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallWWWConnection();
        ZuvevShellSetWWWReports(&RecordingTransport::Reports());
    }
    void TearDown() override
    {
        ZuvevShellSetWWWReports(nullptr);
        ZuvevShellSetWWWFunctions(nullptr);
        SetWWWConnectionLogForTests(nullptr);
    }

    // Start, send, wait, destroy.
    static void Run(RecordingTransport& transport, const std::string& url, const char* method = "GET", bool block = false,
                    const char* body = nullptr, unsigned length = 0, const ZuvevWWWHeaders* headers = nullptr)
    {
        ZuvevWWWConnection* connection = ZuvevStartWWWConnectionCustom(&transport, method, headers, url.c_str());
        ZuvevSendWWWConnection(connection, body, length, block);
        ZuvevBlockWWWConnectionUntilDone(connection);
        EXPECT_EQ(1, ZuvevBlockWWWConnectionIsDone(connection));
        ZuvevDestroyWWWConnection(connection);
    }

    static LoopbackHttpServer::Response Answer(int status, const std::string& body, const std::string& headers = "")
    {
        LoopbackHttpServer::Response response;
        response.status = status;
        response.body = body;
        response.headers = headers;
        return response;
    }
};
}

TEST_F(WWWConnectionTest, Answers_GiveTheReportsInTheirOrder)
{
    LoopbackHttpServer server;
    server.SetResponse("/ok", Answer(200, "hello", "X-A: 1\r\n"));
    server.SetResponse("/missing", Answer(404, "missing"));
    LoopbackHttpServer::Response unknownLength = Answer(200, std::string(3000, 'u'));
    unknownLength.sendLength = false;
    server.SetResponse("/unknown", unknownLength);
    server.SetResponse("/moved", Answer(302, "old", "Location: /ok\r\n"));
    server.SetResponse("/absolute", Answer(301, "", "Location: " + server.URL("/ok") + "\r\n"));

    struct Case { const char* path; bool block; Events events; };
    const Case cases[] = {
        {"/ok", false, {"response 200 5", "data 5", "finished"}},
        {"/missing", false, {"status-error 404 Not Found", "response 404 7", "data 7", "finished"}},
        {"/unknown", false, {"response 200 0", "data 3000", "finished"}},
        {"/moved", false, {"response 200 5", "data 5", "finished"}},
        {"/absolute", false, {"response 200 5", "data 5", "finished"}},
        {"/moved", true, {"response 302 0"}},
        {"/ok", true, {"response 200 5", "data 5", "finished"}},
    };
    for (const Case& c : cases)
    {
        RecordingTransport transport;
        Run(transport, server.URL(c.path), "GET", c.block);
        EXPECT_EQ(c.events, transport.Events()) << c.path << (c.block ? " blocking" : "");
        if (std::string(c.path) == "/ok")
            EXPECT_EQ("Status: HTTP/1.1 200 OK\nConnection: close\nX-A: 1\nContent-Length: 5\n", transport.HeaderText());
        if (c.block && std::string(c.path) == "/moved")
            EXPECT_NE(std::string::npos, transport.HeaderText().find("\nLocation: " + server.URL("/ok") + "\n")) << transport.HeaderText();
    }
}

TEST_F(WWWConnectionTest, Bodies_OnlyANonEmptyOneIsSent_WithThisLayersLength)
{
    LoopbackHttpServer server;
    server.SetResponse("/post", Answer(200, "ok"));
    ZuvevWWWHeaders givenLength = {{"content-length", "99"}, {"X-B", "2"}};
    RecordingTransport nullBody, emptyBody, withBody;
    Run(nullBody, server.URL("/post"), "POST");
    Run(emptyBody, server.URL("/post"), "POST", false, "abc", 0, &givenLength);
    Run(withBody, server.URL("/post"), "POST", false, "abc", 3, &givenLength);

    std::vector<LoopbackHttpServer::Request> seen = server.Requests();
    ASSERT_EQ(3u, seen.size());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ("POST", seen[i].method);
        EXPECT_EQ("", seen[i].body);
        EXPECT_FALSE(seen[i].HasHeader("Content-Length")) << i;
    }
    EXPECT_EQ("abc", seen[2].body);
    EXPECT_EQ("3", seen[2].Header("Content-Length"));
    EXPECT_EQ(std::string::npos, seen[2].headers.find(": 99\r\n")) << "the given length is gone";
    EXPECT_EQ("2", seen[2].Header("X-B"));
    EXPECT_EQ((Events{"sent 3/3", "response 200 2", "data 2", "finished"}), withBody.Events());
}

TEST_F(WWWConnectionTest, Credentials_GoOnlyToAChallengeOfTheURLsOwnServer_Once)
{
    LoopbackHttpServer server, other;
    server.SetHandler("/secret?q=1", LoopbackHttpServer::BasicChallenge("user", "pass", Answer(200, "granted")));
    other.SetHandler("/elsewhere", LoopbackHttpServer::BasicChallenge("user", "pass", Answer(200, "granted")));
    server.SetResponse("/away", Answer(302, "", "Location: " + other.URL("/elsewhere") + "\r\n"));
    std::string authority = "127.0.0.1:" + std::to_string(server.Port());

    RecordingTransport right;
    Run(right, "http://user:pass@" + authority + "/secret?q=1#part");
    EXPECT_EQ((Events{"response 200 7", "data 7", "finished"}), right.Events());
    std::vector<LoopbackHttpServer::Request> seen = server.Requests();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("/secret?q=1", seen[0].path);
    EXPECT_FALSE(seen[0].HasHeader("Authorization")) << "nothing up front";
    EXPECT_EQ("Basic " + LoopbackHttpServer::Base64("user:pass"), seen[1].Header("Authorization"));

    RecordingTransport wrong;
    Run(wrong, "http://user:nope@" + authority + "/secret?q=1");
    Events events = wrong.Events();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(0u, events[0].find("status-error -1012 ")) << events[0];
    EXPECT_EQ("finished", events[1]);
    EXPECT_EQ(4u, server.Requests().size()) << "a wrong pair is tried once";

    RecordingTransport redirected;
    Run(redirected, "http://user:pass@" + authority + "/away");
    ASSERT_FALSE(redirected.Events().empty());
    EXPECT_EQ(0u, redirected.Events()[0].find("status-error -1012 "));
    ASSERT_EQ(1u, other.Requests().size());
    EXPECT_FALSE(other.Requests()[0].HasHeader("Authorization")) << "another server never gets them";
}

TEST_F(WWWConnectionTest, RequestsThatCannotBeSentSafely_AreRefusedBeforeSending)
{
    LoopbackHttpServer server;
    ZuvevWWWHeaders lineBreak = {{"X-A", "1\r\nX-Injected: yes"}};
    struct Case { const char* method; const ZuvevWWWHeaders* headers; std::string url; const char* error; };
    const Case cases[] = {
        {"GET /other HTTP/1.1\r\nX-Injected: yes\r\n", nullptr, server.URL("/a"), "status-error -1 invalid request method"},
        {"GET X", nullptr, server.URL("/a"), "status-error -1 invalid request method"},
        {"", nullptr, server.URL("/a"), "status-error -1 invalid request method"},
        {"GET", &lineBreak, server.URL("/a"), "status-error -1 invalid request header: a name or value holds CR, LF or NUL"},
        {"GET", nullptr, "ftp://127.0.0.1/a", "status-error -1000 unsupported URL"},
    };
    for (const Case& c : cases)
    {
        RecordingTransport transport;
        Run(transport, c.url, c.method, false, nullptr, 0, c.headers);
        EXPECT_EQ((Events{c.error, "finished"}), transport.Events()) << c.method;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(WWWHeaderFields, ReceivedNamesAndValues_CannotForgeLines)
{
    struct Case { std::string received, text; };
    const Case cases[] = {
        {"X-A: 1\r\nX-B: 2\r\n", "X-A: 1\nX-B: 2\n"},
        {"X-Evil: a\rStatus: HTTP/1.1 500\r\n", "X-Evil: aStatus: HTTP/1.1 500\n"},
        {std::string("X-N\0ul: v\0\r\n", 12), "X-Nul: v\n"},
        {"X-Fold: a\r\n  b\r\n", "X-Fold: a b\n"},
        {"Set-Cookie: a=1\r\nset-cookie: b=2\r\n", "Set-Cookie: a=1, b=2\n"},
        {"no colon\r\n: empty name\r\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, FormatWWWHeaderFields(c.received)) << c.received;
}

TEST_F(WWWConnectionTest, CancelBeforeAnyResponse_ReportsNothingAndIsDone_PollingBeforeSendIsNotDone)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response stall = Answer(200, "never");
    stall.stall = true;
    server.SetResponse("/stall", stall);
    server.SetResponse("/ok", Answer(200, "ok"));

    RecordingTransport unsent;
    ZuvevWWWConnection* idle = ZuvevStartWWWConnectionCustom(&unsent, "GET", nullptr, server.URL("/ok").c_str());
    EXPECT_EQ(0, ZuvevBlockWWWConnectionIsDone(idle));
    ZuvevBlockWWWConnectionUntilDone(idle);  // returns: nothing was sent
    ZuvevDestroyWWWConnection(idle);
    EXPECT_TRUE(unsent.Events().empty());

    RecordingTransport cancelled;
    ZuvevWWWConnection* connection = ZuvevStartWWWConnectionCustom(&cancelled, "GET", nullptr, server.URL("/stall").c_str());
    ZuvevSendWWWConnection(connection, nullptr, 0, false);
    EXPECT_EQ(0, ZuvevBlockWWWConnectionIsDone(connection));
    ZuvevShouldCancelWWW(connection);
    EXPECT_EQ(1, ZuvevBlockWWWConnectionIsDone(connection));
    ZuvevBlockWWWConnectionUntilDone(connection);
    ZuvevShouldCancelWWW(connection);  // again, as the transport's finalisation does
    ZuvevDestroyWWWConnection(connection);
    EXPECT_TRUE(cancelled.Events().empty());
}

TEST_F(WWWConnectionTest, Cancel_ReturnsOnlyOnceARunningReportHasEnded)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response paced = Answer(200, std::string(4096, 'p'));
    paced.paceBytes = 1024;
    paced.paceMilliseconds = 20;
    server.SetResponse("/paced", paced);
    RecordingTransport transport;
    transport.SlowDownNextChunk(std::chrono::milliseconds(200));
    ZuvevWWWConnection* connection = ZuvevStartWWWConnectionCustom(&transport, "GET", nullptr, server.URL("/paced").c_str());
    ZuvevSendWWWConnection(connection, nullptr, 0, false);
    while (!transport.InReport())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ZuvevShouldCancelWWW(connection);
    EXPECT_FALSE(transport.InReport());
    transport.Closed();
    ZuvevDestroyWWWConnection(connection);
    EXPECT_EQ(0, transport.LateReports());
}

TEST_F(WWWConnectionTest, FiftyRequests_HalfDestroyedWhileStreaming_NoReportAfterDestroyReturns)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response paced = Answer(200, std::string(64 * 1024, 's'));
    paced.paceBytes = 4096;
    paced.paceMilliseconds = 2;
    server.SetResponse("/stream", paced);
    // The destroyed half streams for seconds: each is destroyed midway.
    LoopbackHttpServer::Response slow = paced;
    slow.paceBytes = 1024;
    slow.paceMilliseconds = 50;
    server.SetResponse("/slow", slow);
    enum { kRequests = 50 };
    std::vector<std::unique_ptr<RecordingTransport>> transports;
    std::vector<ZuvevWWWConnection*> connections;
    for (int i = 0; i < kRequests; ++i)
    {
        transports.push_back(std::make_unique<RecordingTransport>());
        std::string url = server.URL(i % 2 == 0 ? "/slow" : "/stream");
        connections.push_back(ZuvevStartWWWConnectionCustom(transports.back().get(), "GET", nullptr, url.c_str()));
        ZuvevSendWWWConnection(connections.back(), nullptr, 0, false);
    }
    for (int i = 0; i < kRequests; i += 2)
    {
        transports[i]->WaitForBytes(1);
        ZuvevDestroyWWWConnection(connections[i]);
        transports[i]->Closed();
    }
    for (int i = 1; i < kRequests; i += 2)
    {
        ZuvevBlockWWWConnectionUntilDone(connections[i]);
        ZuvevDestroyWWWConnection(connections[i]);
        EXPECT_EQ((Events{"response 200 65536", "data 65536", "finished"}), transports[i]->Events()) << i;
    }
    for (int i = 0; i < kRequests; i += 2)
    {
        EXPECT_EQ(0, transports[i]->LateReports()) << i;
        EXPECT_LT(transports[i]->BytesReceived(), 64u * 1024) << i;
    }
}

TEST_F(WWWConnectionTest, URLs_LoseTheirCredentialsOnly_PlainHttpLogsOncePerRequest)
{
    static int s_Lines;
    s_Lines = 0;
    SetWWWConnectionLogForTests([](const char* line) {
        EXPECT_EQ(0u, std::string(line).find("You are using download over http."));
        ++s_Lines;
    });
    struct Case { const char* given; const char* url; int lines; };
    const Case cases[] = {
        {"http://u:p@example.com:8080/a%20b/../c?x=1&y=%41#frag", "http://example.com:8080/a%20b/../c?x=1&y=%41#frag", 1},
        {"HTTP://example.com/plain?q", "HTTP://example.com/plain?q", 1},
        {"https://u:p@example.com/s", "https://example.com/s", 0},
        {"https://example.com/s?x#y", "https://example.com/s?x#y", 0},
    };
    for (const Case& c : cases)
    {
        int before = s_Lines;
        RecordingTransport transport;
        ZuvevWWWConnection* connection = ZuvevStartWWWConnectionCustom(&transport, "GET", nullptr, c.given);
        EXPECT_EQ(c.url, static_cast<ZuvevWWWConnectionDelegate*>(connection)->GetURL());
        EXPECT_EQ(c.lines, s_Lines - before) << c.given;
        ZuvevDestroyWWWConnection(connection);
    }
}

TEST_F(WWWConnectionTest, ClassSettings_ThatNameNoFittingClass_StopTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            WWWDelegateClassName = "ZuvevWWWRequestDefaultProvider";
            ZuvevStartWWWConnectionCustom(nullptr, "GET", nullptr, "https://example.com/");
        },
        "You MUST subclass ZuvevWWWConnectionDelegate");
    EXPECT_DEATH(
        {
            WWWRequestProviderClassName = "ZuvevWWWConnectionDelegate";
            ZuvevStartWWWConnectionCustom(nullptr, "GET", nullptr, "https://example.com/");
        },
        "You MUST implement ZuvevWWWRequestProvider protocol");
    // The subclass is a connection class.
    WWWDelegateClassName = "ZuvevWWWConnectionSelfSignedCertDelegate";
    RecordingTransport transport;
    ZuvevWWWConnection* connection = ZuvevStartWWWConnectionCustom(&transport, "GET", nullptr, "https://example.com/");
    EXPECT_NE(nullptr, dynamic_cast<ZuvevWWWConnectionSelfSignedCertDelegate*>(static_cast<ZuvevWWWConnectionDelegate*>(connection)));
    ZuvevDestroyWWWConnection(connection);
    WWWDelegateClassName = "ZuvevWWWConnectionDelegate";
}
