#include "Classes/Zuvev/ShellTestFixture.h"

#include "Classes/Zuvev/CameraCapture.h"
#include "Platform/Media/MainQueue.h"
#include "Runtime/Video/VideoCapture.h"

namespace
{
    class CameraCaptureTest : public ShellTest
    {
    protected:
        void SetUp() override
        {
            ShellTest::SetUp();
            ShellRecreateMainDisplaySurface(Params(0));
            media::ResetCaptureServices();
            camera = media::CaptureDevice::Create("back camera");
        }
        void TearDown() override
        {
            media::DrainMainQueue();
            media::ResetCaptureServices();
            ShellTest::TearDown();
        }

        static media::CaptureDeviceFormatRef Format(std::vector<media::FrameRateRange> ranges)
        {
            return std::make_shared<const media::CaptureDeviceFormat>(media::CaptureDeviceFormat{ std::move(ranges) });
        }

        media::CaptureDeviceRef camera;
    };
}

TEST_F(CameraCaptureTest, Permission_MapsEachStatusPerKind_UnknownKindIsDenied_NoQueryIsGranted)
{
    struct Case
    {
        media::AuthorizationStatus status;
        int answer;
    } cases[] = {
        { media::kAuthorizationStatusNotDetermined, 0 },
        { media::kAuthorizationStatusAuthorized, 1 },
        { media::kAuthorizationStatusDenied, 2 },
        { media::kAuthorizationStatusRestricted, 2 },
    };
    for (const Case& c : cases)
    {
        media::SetCaptureAuthorizationStatus(media::kMediaTypeVideo, c.status);
        media::SetCaptureAuthorizationStatus(media::kMediaTypeAudio, media::kAuthorizationStatusNotDetermined);
        EXPECT_EQ(c.answer, ZuvevGetAVCapturePermission(1)) << c.status;
        EXPECT_EQ(0, ZuvevGetAVCapturePermission(2)) << c.status;
        media::SetCaptureAuthorizationStatus(media::kMediaTypeVideo, media::kAuthorizationStatusNotDetermined);
        media::SetCaptureAuthorizationStatus(media::kMediaTypeAudio, c.status);
        EXPECT_EQ(c.answer, ZuvevGetAVCapturePermission(2)) << c.status;
        EXPECT_EQ(0, ZuvevGetAVCapturePermission(1)) << c.status;
    }
    media::SetCaptureAuthorizationStatus(media::kMediaTypeVideo, media::kAuthorizationStatusAuthorized);
    EXPECT_EQ(2, ZuvevGetAVCapturePermission(3));
    EXPECT_EQ(2, ZuvevGetAVCapturePermission(0));
    media::SetCaptureAuthorizationQuery(false);
    for (int kind : { 1, 2, 3 })
        EXPECT_EQ(1, ZuvevGetAVCapturePermission(kind)) << kind;
}

TEST_F(CameraCaptureTest, Preset_TheNearestWidthTheSessionTakes_NoneIsReportedAndHighIsUsed)
{
    struct Case
    {
        int width;
        std::vector<std::string> accepted;
        const char* preset;
    } cases[] = {
        { 800, { media::kCaptureSessionPreset640x480, media::kCaptureSessionPreset1280x720 }, media::kCaptureSessionPreset640x480 },
        { 800, { media::kCaptureSessionPreset1280x720 }, media::kCaptureSessionPreset1280x720 },
        { 1000, { media::kCaptureSessionPreset352x288, media::kCaptureSessionPreset640x480, media::kCaptureSessionPreset1280x720, media::kCaptureSessionPreset1920x1080 },
          media::kCaptureSessionPreset1280x720 },
        { 100, { media::kCaptureSessionPreset352x288 }, media::kCaptureSessionPreset352x288 },
        { 640, {}, media::kCaptureSessionPresetHigh },
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> accepted = c.accepted;
        accepted.push_back(media::kCaptureSessionPresetHigh);
        media::SetAcceptedCapturePresets(accepted);
        assertions.clear();
        CameraCaptureController capture;
        ASSERT_TRUE(capture.initCapture(camera, c.width, 0, 30.0F));
        EXPECT_EQ(c.preset, capture.captureSession()->SessionPreset()) << c.width;
        EXPECT_EQ(c.accepted.empty() ? std::vector<std::string>{ "Cannot pick capture preset" } : std::vector<std::string>{}, assertions) << c.width;
    }
}

TEST_F(CameraCaptureTest, FrameRate_TheNearestRangeSetsTheDeviceDurations_WithoutOneTheOutputsMinimumIsOneOverTheRate)
{
    camera->SetActiveFormat(Format({ media::MakeFrameRateRange(1, 30), media::MakeFrameRateRange(1, 60) }));
    struct Case
    {
        float fps;
        int maxRate;
    } cases[] = { { 60.0F, 60 }, { 25.0F, 30 }, { 120.0F, 60 }, { 0.5F, 30 } };
    for (const Case& c : cases)
    {
        CameraCaptureController capture;
        ASSERT_TRUE(capture.initCapture(camera, 640, 480, c.fps));
        EXPECT_EQ(media::MakeMediaTime(1, c.maxRate), camera->ActiveVideoMinFrameDuration()) << c.fps;
        EXPECT_EQ(media::MakeMediaTime(1, 1), camera->ActiveVideoMaxFrameDuration()) << c.fps;
        EXPECT_FALSE(capture.captureOutput()->MinFrameDuration().IsValid()) << c.fps;
        EXPECT_FALSE(camera->IsLockedForConfiguration()) << c.fps;
    }
    EXPECT_TRUE(assertions.empty());

    // No range: reported, and the output's minimum frame duration carries
    // the rate, unless the rate truncates to 0 (left at the default).
    struct Fallback
    {
        media::CaptureDeviceFormatRef format;
        float fps;
        media::MediaTime duration;
        std::vector<std::string> reports;
    } fallbacks[] = {
        { Format({}), 24.0F, media::MakeMediaTime(1, 24), { "Cannot pick frame rate range" } },
        { nullptr, 15.9F, media::MakeMediaTime(1, 15), {} },
        { nullptr, 0.5F, media::kMediaTimeInvalid, {} },
    };
    for (const Fallback& f : fallbacks)
    {
        media::CaptureDeviceRef plain = media::CaptureDevice::Create("front camera");
        plain->SetActiveFormat(f.format);
        assertions.clear();
        CameraCaptureController capture;
        ASSERT_TRUE(capture.initCapture(plain, 640, 480, f.fps));
        media::MediaTime duration = capture.captureOutput()->MinFrameDuration();
        EXPECT_EQ(f.duration.value, duration.value) << f.fps;
        EXPECT_EQ(f.duration.timescale, duration.timescale) << f.fps;
        EXPECT_EQ(f.reports, assertions) << f.fps;
        EXPECT_EQ(1, plain->UnlockCount()) << f.fps;
    }

    // A device that cannot be locked keeps every default.
    media::CaptureDeviceRef locked = media::CaptureDevice::Create("locked camera");
    locked->SetLockable(false);
    locked->SetActiveFormat(Format({ media::MakeFrameRateRange(1, 30) }));
    CameraCaptureController capture;
    ASSERT_TRUE(capture.initCapture(locked, 640, 480, 30.0F));
    EXPECT_FALSE(locked->ActiveVideoMinFrameDuration().IsValid());
    EXPECT_FALSE(capture.captureOutput()->MinFrameDuration().IsValid());
}

TEST_F(CameraCaptureTest, Init_RefusedWhenVideoIsDeniedWithoutTouchingTheDevice_OrWithoutInputOrOutput)
{
    media::SetCaptureAuthorizationStatus(media::kMediaTypeVideo, media::kAuthorizationStatusDenied);
    {
        CameraCaptureController capture;
        EXPECT_FALSE(capture.initCapture(camera, 640, 480, 30.0F));
        EXPECT_EQ(0, camera->UseCount());
        EXPECT_EQ(nullptr, capture.captureDevice());
        EXPECT_EQ(nullptr, capture.captureSession());
    }
    media::SetCaptureAuthorizationStatus(media::kMediaTypeVideo, media::kAuthorizationStatusAuthorized);
    camera->SetRefusesInputs(true);
    {
        CameraCaptureController capture;
        EXPECT_FALSE(capture.initCapture(camera, 640, 480, 30.0F));
        EXPECT_EQ(nullptr, capture.captureSession());
    }
    camera->SetRefusesInputs(false);
    media::CaptureVideoDataOutput::SetCreationFails(true);
    {
        CameraCaptureController capture;
        EXPECT_FALSE(capture.initCapture(camera, 640, 480, 30.0F));
    }
}

TEST_F(CameraCaptureTest, AFrameOnTheMainQueueBecomesATextureForTheEngine_StopClearsTheSession)
{
    CameraCaptureController capture;
    VideoCaptureTarget engineTexture = { 0, 9001, 0, 1 };
    capture.setUserData(&engineTexture);
    SetGfxDevice(device); // the frame's texture registers with the current device
    ASSERT_TRUE(capture.initCapture(camera, 640, 480, 30.0F));
    media::CaptureSessionRef session = capture.captureSession();
    media::CaptureVideoDataOutputRef output = capture.captureOutput();
    ASSERT_EQ(1u, session->Inputs().size());
    ASSERT_EQ(1u, session->Outputs().size());
    EXPECT_TRUE(output->AlwaysDiscardsLateVideoFrames());
    EXPECT_EQ(texcache::kPixelFormatBGRA32, output->PixelFormat());
    EXPECT_EQ(0u, capture.width());
    capture.start();
    EXPECT_TRUE(session->IsRunning());

    // Pixel (x, y) is B = x, G = y, R = 255 - x, A = 255.
    texcache::PixelBufferRef image = texcache::CreatePixelBuffer(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            uint8_t* p = image->Data() + (size_t(y) * 64 + x) * 4;
            p[0] = (uint8_t)x;
            p[1] = (uint8_t)y;
            p[2] = (uint8_t)(255 - x);
            p[3] = 255;
        }
    output->Deliver(std::make_shared<const media::SampleBuffer>(image, media::kMediaTimeZero));
    EXPECT_EQ(0, engineTexture.frameReady) << "frames arrive on the main queue";
    EXPECT_EQ(1, media::DrainMainQueue());

    EXPECT_EQ(64u, capture.width());
    EXPECT_EQ(48u, capture.height());
    ASSERT_EQ(1, engineTexture.frameReady);
    EXPECT_EQ(0, engineTexture.secondFlag);
    intptr_t texture = engineTexture.nativeTexture;
    ASSERT_NE(0, texture);
    std::vector<uint8_t> rgba(64 * 48 * 4);
    ApiGLES& api = device->GetApi();
    {
        TextureFramebuffer framebuffer(api, (GLuint)texture);
        api.glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* p = &rgba[(size_t(y) * 64 + x) * 4];
            wrong += p[0] != 255 - x || p[1] != y || p[2] != x || p[3] != 255;
        }
    EXPECT_EQ(0, wrong);

    capture.pause();
    EXPECT_FALSE(session->IsRunning());
    capture.stop();
    EXPECT_FALSE(session->IsRunning());
    EXPECT_TRUE(session->Inputs().empty());
    EXPECT_TRUE(session->Outputs().empty());
    EXPECT_EQ(nullptr, capture.captureSession());
    EXPECT_EQ(nullptr, capture.captureDevice());
    EXPECT_EQ(nullptr, capture.captureInput());
    EXPECT_EQ(nullptr, capture.captureOutput());
    EXPECT_EQ(nullptr, capture.videoSampling().cvTextureCache);
    EXPECT_EQ(nullptr, capture.videoSampling().cvTextureCacheTexture);
    EXPECT_EQ(1, image.use_count()) << "the frame's image is released";
    engineTexture.frameReady = 0;
    output->Deliver(std::make_shared<const media::SampleBuffer>(image, media::kMediaTimeZero));
    media::DrainMainQueue();
    EXPECT_EQ(0, engineTexture.frameReady) << "a stopped controller hears no more frames";
    device->UnregisterNativeTexture(9001); // registered under the record's texture
    SetGfxDevice(nullptr);
}
