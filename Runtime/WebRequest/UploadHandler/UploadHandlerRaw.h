#pragma once
// An upload handler whose body is a copy of bytes given at creation.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/WebRequest/UploadHandler/UploadHandler.h"

class UploadHandlerRaw : public UploadHandler
{
public:
    // No body unless both the bytes and the length are given.
    UploadHandlerRaw(const void* bytes, size_t length);

    void Reset() override { m_Transmitted.store(0, std::memory_order_relaxed); }
    // Without a body SIGNAL_ABORT; once all is sent 0.
    uint64_t TransmitBytes(void* destination, size_t size, size_t count) override;
    uint64_t GetNumBytesLeft() const override;
    const uint8_t* GetBytes() const override { return m_Bytes.data(); }
    uint64_t GetLength() const { return m_Bytes.size(); }
    uint64_t GetBytesSent() const override { return m_Transmitted.load(std::memory_order_relaxed); }
    // Transmitted ÷ length, 1 without a body.
    float GetProgress() const override;

private:
    dynamic_array<uint8_t> m_Bytes;
    std::atomic<uint64_t> m_Transmitted{0};
};
