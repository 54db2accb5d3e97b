#pragma once
// What receives a response's body: the transport passes on the announced
// length, each piece of the body, and the end of the content.
//
// Reference-counted: created with one reference, destroyed by the release
// that reaches 0. The transport neither retains nor releases; its user keeps
// the handler alive until the transport is finalized.
//
// Threads: the On... callbacks run on the connection thread; the getters may
// be called from any thread at any time.

#include <atomic>
#include <cstddef>
#include <cstdint>

class DownloadHandler
{
public:
    DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    // Answers false when the bytes cannot be kept (out of memory): the
    // transport then fails the request.
    virtual bool OnReceiveData(const void* bytes, size_t count) = 0;
    virtual void OnReceiveContentLength(uint64_t length) = 0;
    virtual void OnCompleteContent() { m_Complete.store(true, std::memory_order_release); }
    virtual const uint8_t* GetBytes() const = 0;
    virtual size_t GetMemorySize() const = 0;
    virtual size_t GetLength() const = 0;
    virtual float GetProgress() const = 0;
    virtual int Prepare() { return 0; }
    virtual void OnAbort() {}
    virtual bool HasPendingData() const { return false; }

    bool IsContentComplete() const { return m_Complete.load(std::memory_order_acquire); }

protected:
    virtual ~DownloadHandler() {}

private:
    std::atomic<bool> m_Complete{false};
    std::atomic<int> m_RefCount{1};
};
