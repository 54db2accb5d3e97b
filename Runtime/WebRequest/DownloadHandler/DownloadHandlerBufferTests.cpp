#include "Runtime/WebRequest/DownloadHandler/DownloadHandlerBuffer.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(DownloadHandlerBuffer, Progress_HalfWithoutLength_ShareWithLength_OneWhenComplete)
{
    DownloadHandlerBuffer* buffer = new DownloadHandlerBuffer();
    EXPECT_EQ(0.5F, buffer->GetProgress());
    buffer->OnReceiveContentLength(400);
    EXPECT_LE(400u, buffer->GetMemorySize());
    EXPECT_TRUE(buffer->OnReceiveData("abcd", 4));
    EXPECT_FLOAT_EQ(0.01F, buffer->GetProgress());
    EXPECT_EQ(4u, buffer->GetLength());
    EXPECT_EQ(4u, buffer->GetTotalReceived());
    EXPECT_EQ(0, memcmp("abcd", buffer->GetBytes(), 4));
    EXPECT_FALSE(buffer->IsContentComplete());
    buffer->OnCompleteContent();
    EXPECT_TRUE(buffer->IsContentComplete());
    EXPECT_EQ(1.0F, buffer->GetProgress());
    buffer->Release();
}

TEST(DownloadHandlerBuffer, ClaimedLengthOf4GB_ReservesAtMost64MiB)
{
    DownloadHandlerBuffer* buffer = new DownloadHandlerBuffer();
    buffer->OnReceiveContentLength(uint64_t(4) << 30);
    EXPECT_LE(buffer->GetMemorySize(), size_t(DownloadHandlerBuffer::kMaxReserveAhead));
    EXPECT_TRUE(buffer->OnReceiveData("x", 1));
    EXPECT_GT(0.001F, buffer->GetProgress()) << "the progress still counts against the claimed length";
    buffer->Release();
}

namespace
{
class CountedDownload : public DownloadHandlerBuffer
{
public:
    explicit CountedDownload(int& destroyed) : m_Destroyed(destroyed) {}

protected:
    ~CountedDownload() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};
}

TEST(DownloadHandler, ReleasedByItsLastHolder_IsDestroyedOnce)
{
    int destroyed = 0;
    DownloadHandler* handler = new CountedDownload(destroyed);
    handler->Retain();
    handler->Release();
    EXPECT_EQ(0, destroyed);
    handler->Release();
    EXPECT_EQ(1, destroyed);
}
