#include "Classes/Zuvev/CameraCapture.h"

#include <cmath>
#include <cstdlib>

#include "Classes/Zuvev/ShellAssert.h"
#include "Runtime/Video/VideoCapture.h"

extern "C" int ZuvevGetAVCapturePermission(int captureTypes)
{
    if (!media::HasCaptureAuthorizationQuery())
        return 1;
    media::MediaType type;
    if (captureTypes == 1)
        type = media::kMediaTypeVideo;
    else if (captureTypes == 2)
        type = media::kMediaTypeAudio;
    else
        return 2;
    switch (media::CaptureAuthorizationStatus(type))
    {
        case media::kAuthorizationStatusNotDetermined: return 0;
        case media::kAuthorizationStatusAuthorized: return 1;
        default: return 2;
    }
}

namespace
{
    struct Preset
    {
        const char* name;
        int width;
    };
}

CameraCaptureController::~CameraCaptureController() { stop(); }

bool CameraCaptureController::initCapture(media::CaptureDeviceRef device, int width, int height, float fps)
{
    if (ZuvevGetAVCapturePermission(1) == 2)
        return false;

    _captureDevice = std::move(device);
    _captureInput = media::CaptureDeviceInput::Create(_captureDevice, nullptr);  // the error is not used
    _captureOutput = media::CaptureVideoDataOutput::Create();
    if (_captureInput == nullptr || _captureOutput == nullptr)
        return false;
    _captureOutput->SetAlwaysDiscardsLateVideoFrames(true);

    if (_captureDevice->LockForConfiguration(nullptr))
    {
        if (const media::FrameRateRange* range = pickFrameRateRange(fps))
        {
            if (_captureDevice->SupportsActiveFrameDurations())
            {
                _captureDevice->SetActiveVideoMinFrameDuration(range->minFrameDuration);
                _captureDevice->SetActiveVideoMaxFrameDuration(range->maxFrameDuration);
            }
        }
        else
        {
            // A rate that truncates below 1 would make a time of scale 0: the
            // output keeps its own minimum duration then.
            int32_t timescale = (int32_t)fps;
            if (timescale >= 1)
                _captureOutput->SetMinFrameDuration(media::MakeMediaTime(1, timescale));
        }
        _captureDevice->UnlockForConfiguration();
    }

    _captureOutput->SetPixelFormat(texcache::kPixelFormatBGRA32);
    _captureOutput->SetSampleBufferDelegate(this);

    _captureSession = media::CaptureSession::Create();
    _captureSession->AddInput(_captureInput);
    _captureSession->AddOutput(_captureOutput);
    _captureSession->SetSessionPreset(pickPresetFromWidth(width, height));

    CMVideoSampling_Initialize(&_cmVideoSampling);
    _width = _height = 0;
    return true;
}

const char* CameraCaptureController::pickPresetFromWidth(int width, int)
{
    static const Preset kPresets[] = {
        { media::kCaptureSessionPreset352x288, 352 },
        { media::kCaptureSessionPreset640x480, 640 },
        { media::kCaptureSessionPreset1280x720, 1280 },
        { media::kCaptureSessionPreset1920x1080, 1920 },
    };
    const char* preset = nullptr;
    int bestWidth = -10000;
    for (const Preset& candidate : kPresets)
    {
        if (std::abs(width - candidate.width) < std::abs(width - bestWidth) && _captureSession->CanSetSessionPreset(candidate.name))
        {
            bestWidth = candidate.width;
            preset = candidate.name;
        }
    }
    if (preset == nullptr)
    {
        ZUVEV_ASSERT_MSG("Cannot pick capture preset");
        preset = media::kCaptureSessionPresetHigh;
    }
    return preset;
}

const media::FrameRateRange* CameraCaptureController::pickFrameRateRange(float fps)
{
    _pickedFormat = _captureDevice != nullptr ? _captureDevice->ActiveFormat() : nullptr;
    if (_pickedFormat == nullptr)
        return nullptr;
    const media::FrameRateRange* best = nullptr;
    double bestDistance = 0.0;
    for (const media::FrameRateRange& range : _pickedFormat->videoSupportedFrameRateRanges)
    {
        double rate = fps;
        double clamped = rate > range.maxFrameRate ? range.maxFrameRate : (rate > range.minFrameRate ? rate : range.minFrameRate);
        double distance = std::fabs(rate - clamped);
        if (best == nullptr || distance < bestDistance)
        {
            best = &range;
            bestDistance = distance;
        }
    }
    if (best == nullptr)
        ZUVEV_ASSERT_MSG("Cannot pick frame rate range");
    return best;
}

void CameraCaptureController::captureOutput(media::CaptureVideoDataOutput&, const media::SampleBufferRef& sampleBuffer, media::CaptureConnection&)
{
    size_t width = 0, height = 0;
    intptr_t texture = CMVideoSampling_SampleBuffer(&_cmVideoSampling, sampleBuffer, &width, &height);
    _width = width;
    _height = height;
    ZuvevDidCaptureVideoFrame(texture, _userData);
}

void CameraCaptureController::start()
{
    if (_captureSession != nullptr)
        _captureSession->StartRunning();
}

void CameraCaptureController::pause()
{
    if (_captureSession != nullptr)
        _captureSession->StopRunning();
}

void CameraCaptureController::stop()
{
    if (_captureSession != nullptr)
    {
        _captureSession->StopRunning();
        _captureSession->RemoveInput(_captureInput);
        _captureSession->RemoveOutput(_captureOutput);
    }
    if (_captureOutput != nullptr)
        _captureOutput->SetSampleBufferDelegate(nullptr);
    _captureDevice = nullptr;
    _captureInput = nullptr;
    _captureOutput = nullptr;
    _captureSession = nullptr;
    _pickedFormat = nullptr;
    CMVideoSampling_Uninitialize(&_cmVideoSampling);
}
