#pragma once
// For tests (header only): a transport in place of libcurl while an instance
// lives. Every started request is recorded and answered on a thread of its own
// from a script: an optional sent count, the response, body chunks of chosen
// sizes, then the finish. A gated script delivers one step each time the test
// calls Step, so a test can look at its object between two callbacks. The
// transport counts every callback its connections make.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Http/HttpConnection.h"

// What a fake connection delivers.
struct FakeHttpScript
{
    uint64_t sentBytes = 0;             // reported first when above 0 (of the body's size)
    long status = 200;
    std::string headerLines;
    int64_t contentLength = -1;
    std::vector<size_t> chunkSizes;
    std::string body;                   // when set, the chunks are cut from it instead of BodyByte
    std::string error;                  // the finish's error text
    int errorCode = kHttpErrorUnknown;  // its code, when the text is not empty
    bool gated = false;
};

class FakeHttpTransport
{
public:
    typedef FakeHttpScript Script;

    // Body byte i of every fake response.
    static uint8_t BodyByte(size_t index) { return uint8_t(index * 7 + 3); }
    static std::string Body(size_t size)
    {
        std::string body(size, '\0');
        for (size_t i = 0; i < size; ++i)
            body[i] = char(BodyByte(i));
        return body;
    }

    class Connection : public HttpConnection
    {
    public:
        Connection(const Script& script, HttpConnectionDelegate* delegate, std::shared_ptr<std::atomic<int>> callbacks)
            : m_Script(script), m_Delegate(delegate), m_Callbacks(std::move(callbacks))
        {
            m_Thread = std::thread([this] { Run(); });
        }
        ~Connection() override
        {
            Cancel();
            Wait();
        }
        void Cancel() override
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Cancelled = true;
            m_Changed.notify_all();
        }
        void Wait() override
        {
            std::lock_guard<std::mutex> lock(m_JoinMutex);
            if (m_Thread.joinable())
                m_Thread.join();
        }
        // Lets one more gated step go and waits until it has been delivered.
        void Step()
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            ++m_Allowed;
            m_Changed.notify_all();
            m_Changed.wait(lock, [this] { return m_Delivered >= m_Allowed || m_Finished; });
        }

    private:
        // False when cancelled while waiting for the gate.
        bool Gate()
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            if (m_Script.gated)
                m_Changed.wait(lock, [this] { return m_Delivered < m_Allowed || m_Cancelled; });
            return !m_Cancelled;
        }
        void Delivered()
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Delivered;
            m_Changed.notify_all();
        }
        void Run()
        {
            std::string error = m_Script.error;
            size_t offset = 0;
            bool ok = true;
            if (m_Script.sentBytes > 0 && (ok = Gate()))
            {
                ++*m_Callbacks;
                m_Delegate->OnSentData(m_Script.sentBytes, m_Script.sentBytes * 2);
                Delivered();
            }
            if (ok && (ok = Gate()))
            {
                ++*m_Callbacks;
                m_Delegate->OnResponse(m_Script.status, m_Script.headerLines, m_Script.contentLength);
                Delivered();
            }
            for (size_t size : m_Script.chunkSizes)
            {
                if (!ok || !(ok = Gate()))
                    break;
                std::string chunk(size, '\0');
                for (size_t i = 0; i < size; ++i)
                    chunk[i] = offset + i < m_Script.body.size() ? m_Script.body[offset + i] : char(BodyByte(offset + i));
                offset += size;
                ++*m_Callbacks;
                bool kept = m_Delegate->OnReceiveData(chunk.data(), size);
                Delivered();
                if (!kept)
                {
                    error = "write refused";
                    break;
                }
            }
            if (ok)
                ok = Gate();
            ++*m_Callbacks;
            if (!ok)
                m_Delegate->OnFinished("cancelled", kHttpErrorCancelled);
            else
                m_Delegate->OnFinished(error, error.empty() ? kHttpErrorNone : m_Script.errorCode);
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Delivered;
            m_Finished = true;
            m_Changed.notify_all();
        }

        Script m_Script;
        HttpConnectionDelegate* m_Delegate;
        std::shared_ptr<std::atomic<int>> m_Callbacks;  // the transport's; kept should a connection outlive it
        std::mutex m_Mutex;
        std::condition_variable m_Changed;
        int m_Allowed = 0;
        int m_Delivered = 0;
        bool m_Cancelled = false;
        bool m_Finished = false;
        std::mutex m_JoinMutex;
        std::thread m_Thread;
    };

    explicit FakeHttpTransport(const Script& script = Script())
    {
        s_Instance = this;
        m_Script = script;
        SetHttpConnectionStarter(&FakeHttpTransport::Start);
    }
    ~FakeHttpTransport()
    {
        SetHttpConnectionStarter(nullptr);
        s_Instance = nullptr;
    }

    void SetScript(const Script& script)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Script = script;
    }
    std::vector<HttpRequest> Requests() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }
    // Callbacks made so far by every connection (each counted as it begins).
    int CallbackCount() const { return m_Callbacks->load(); }
    // The connection of the n-th started request (owned by its transport user).
    Connection* GetConnection(size_t index) const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return index < m_Connections.size() ? m_Connections[index] : nullptr;
    }

private:
    static std::unique_ptr<HttpConnection> Start(const HttpRequest& request, HttpConnectionDelegate* delegate)
    {
        FakeHttpTransport& self = *s_Instance;
        std::lock_guard<std::mutex> lock(self.m_Mutex);
        self.m_Requests.push_back(request);
        auto connection = std::make_unique<Connection>(self.m_Script, delegate, self.m_Callbacks);
        self.m_Connections.push_back(connection.get());
        return connection;
    }

    static inline FakeHttpTransport* s_Instance = nullptr;
    mutable std::mutex m_Mutex;
    Script m_Script;
    std::vector<HttpRequest> m_Requests;
    std::vector<Connection*> m_Connections;
    std::shared_ptr<std::atomic<int>> m_Callbacks = std::make_shared<std::atomic<int>>(0);
};
