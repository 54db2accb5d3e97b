#pragma once
// What supplies a request's body: the transport pulls the bytes through
// TransmitBytes before the request starts, and reports how many the
// connection has written through OnSentData.
//
// Reference-counted: created with one reference, destroyed by the release
// that reaches 0. The transport neither retains nor releases; its user keeps
// the handler alive until the transport is finalized.
//
// Threads: TransmitBytes on the thread that starts the request; OnSentData on
// the connection thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

class UploadHandler
{
public:
    // TransmitBytes' answer that aborts the request.
    static constexpr uint64_t SIGNAL_ABORT = 0xFFFFFFFFull;

    UploadHandler() = default;
    UploadHandler(const UploadHandler&) = delete;
    UploadHandler& operator=(const UploadHandler&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    // Starts the body again from its beginning.
    virtual void Reset() = 0;
    // Copies up to size × count bytes of the body to the destination and
    // answers how many; 0 once the body is all sent (the body ends there),
    // SIGNAL_ABORT to abort the request.
    virtual uint64_t TransmitBytes(void* destination, size_t size, size_t count) = 0;
    virtual uint64_t GetNumBytesLeft() const = 0;
    virtual const uint8_t* GetBytes() const = 0;
    virtual uint64_t GetBytesSent() const = 0;
    virtual float GetProgress() const = 0;
    // The connection has written this many bytes of the body so far.
    virtual void OnSentData(uint64_t bytesSent) { (void)bytesSent; }

protected:
    virtual ~UploadHandler() {}

private:
    std::atomic<int> m_RefCount{1};
};
