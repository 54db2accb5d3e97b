#include "Runtime/WebRequest/UploadHandler/UploadHandlerRaw.h"

#include <gtest/gtest.h>

TEST(UploadHandlerRaw, TransmitBytes_CopiesInPiecesThenAnswersZero)
{
    char body[] = "hello";
    UploadHandlerRaw* upload = new UploadHandlerRaw(body, 5);
    body[0] = 'j';
    EXPECT_EQ(5u, upload->GetNumBytesLeft());
    EXPECT_EQ(0.0F, upload->GetProgress());
    char out[8] = {};
    EXPECT_EQ(2u, upload->TransmitBytes(out, 1, 2));
    EXPECT_EQ(3u, upload->GetNumBytesLeft());
    EXPECT_EQ(3u, upload->TransmitBytes(out + 2, 2, 3)) << "no more than is left";
    EXPECT_EQ("hello", std::string(out, 5)) << "a copy taken at creation";
    EXPECT_EQ(0u, upload->TransmitBytes(out, 1, 8));
    EXPECT_EQ(1.0F, upload->GetProgress());
    EXPECT_EQ(0u, upload->TransmitBytes(out, SIZE_MAX, SIZE_MAX));
    upload->Reset();
    EXPECT_EQ(5u, upload->GetNumBytesLeft());
    EXPECT_EQ(5u, upload->TransmitBytes(out, SIZE_MAX, 2)) << "a product past what is left takes what is left";
    upload->Release();
}

TEST(UploadHandlerRaw, WithoutABody_AbortsItsTransmission)
{
    const char bytes[] = "x";
    UploadHandlerRaw* none[] = {new UploadHandlerRaw(nullptr, 0), new UploadHandlerRaw(nullptr, 4),
                                new UploadHandlerRaw(bytes, 0)};
    for (UploadHandlerRaw* upload : none)
    {
        char out[4];
        EXPECT_EQ(0u, upload->GetNumBytesLeft());
        EXPECT_EQ(UploadHandler::SIGNAL_ABORT, upload->TransmitBytes(out, 1, 4));
        EXPECT_EQ(1.0F, upload->GetProgress());
        upload->Release();
    }
}
