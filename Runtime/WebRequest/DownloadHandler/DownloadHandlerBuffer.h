#pragma once
// A download handler that collects the body in memory.
//
// The bytes are guarded by a mutex against the connection thread's appends:
// a pointer from GetBytes stays valid while the caller holds Lock, or for
// good once the content is complete.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/WebRequest/DownloadHandler/DownloadHandler.h"

class DownloadHandlerBuffer : public DownloadHandler
{
public:
    // At most this much is reserved ahead from an announced content length,
    // so that a server's length claim alone cannot exhaust memory.
    enum { kMaxReserveAhead = 64 * 1024 * 1024 };

    DownloadHandlerBuffer();

    bool OnReceiveData(const void* bytes, size_t count) override;
    // Reserves room for that many bytes, up to kMaxReserveAhead; the progress
    // counts against the whole length.
    void OnReceiveContentLength(uint64_t length) override;

    void Lock() const { m_Mutex.Lock(); }
    void Unlock() const { m_Mutex.Unlock(); }
    const uint8_t* GetBytes() const override;
    // The room reserved.
    size_t GetMemorySize() const override;
    size_t GetLength() const override;
    // 1 when complete, otherwise bytes received ÷ the announced length, or
    // 0.5 while no length is known.
    float GetProgress() const override;
    uint64_t GetTotalReceived() const;

private:
    mutable Mutex m_Mutex;
    dynamic_array<uint8_t> m_Bytes;
    uint64_t m_Announced = 0;
    uint64_t m_TotalReceived = 0;
};
