#include "Runtime/Video/BaseVideoTexture.h"

#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Video/RecordingVideoTexture.h"
#include "Runtime/Video/VideoCapture.h"

namespace
{
    TEST(BaseVideoTexture, ListedTextures_UpdateOnlyWhilePlaying_AndFollowThePlayer)
    {
        EXPECT_EQ(0u, BaseVideoTexture::GetVideoTextureCount());
        BaseVideoTexture::UpdateVideoTextures(); // an empty list: nothing
        {
            RecordingVideoTexture playing(true), idle(false);
            EXPECT_EQ(2u, BaseVideoTexture::GetVideoTextureCount());
            playing.MarkUpdated();
            idle.MarkUpdated();
            BaseVideoTexture::UpdateVideoTextures();
            EXPECT_FALSE(playing.DidUpdateThisFrame());
            EXPECT_FALSE(idle.DidUpdateThisFrame());
            BaseVideoTexture::PauseVideoTextures();
            BaseVideoTexture::SuspendVideoTextures();
            BaseVideoTexture::ResumeVideoTextures();
            BaseVideoTexture::StopVideoTextures();
            EXPECT_EQ("update pause suspend resume stop unload upload ", playing.calls);
            EXPECT_EQ("pause suspend resume stop unload upload ", idle.calls);
        }
        EXPECT_EQ(0u, BaseVideoTexture::GetVideoTextureCount());
    }

    TEST(VideoCapture, ACapturedFrame_FillsTheRecord_AndRegistersA2DTexture)
    {
        RecordingGfxDevice device;
        SetGfxDevice(&device);
        VideoCaptureTarget target = { 0, 17, 0, 1 };
        ZuvevDidCaptureVideoFrame(4242, &target);
        EXPECT_EQ(4242, target.nativeTexture);
        EXPECT_EQ(1, target.frameReady);
        EXPECT_EQ(0, target.secondFlag);
        std::vector<RecordingGfxDevice::Call> calls = device.GetCalls(RecordingGfxDevice::kRegisterNativeTexture);
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ((std::vector<double>{ 17, 4242, 2 }), calls[0].args);
        SetGfxDevice(nullptr);
    }
}
