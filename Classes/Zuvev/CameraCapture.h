#pragma once
// Camera frames for the engine's web-camera texture: a capture controller
// over the platform's capture session (Platform/Media) opens a device, picks
// the session preset nearest to a requested width and the frame-rate range
// nearest to a requested rate, samples each frame into a texture
// (CMVideoSampling.h) and hands it to the engine (ZuvevDidCaptureVideoFrame).
//
// Threads: main thread; frames arrive on the main queue.

#include <cstdint>

#include "Classes/Zuvev/CMVideoSampling.h"
#include "Platform/Media/Capture.h"

// The user's capture permission for a media kind (1 video, 2 audio): 0 not
// determined, 1 granted, 2 denied or restricted; an unknown kind gives 2, a
// system without the authorisation query 1.
extern "C" int ZuvevGetAVCapturePermission(int captureTypes);

class CameraCaptureController : public media::CaptureVideoDataOutputSampleBufferDelegate
{
public:
    CameraCaptureController() = default;
    ~CameraCaptureController() override;
    CameraCaptureController(const CameraCaptureController&) = delete;
    CameraCaptureController& operator=(const CameraCaptureController&) = delete;

    // False when video capture is denied (the device is not touched) or no
    // input or output can be made for the device.
    bool initCapture(media::CaptureDeviceRef device, int width, int height, float fps);
    void start();
    void pause();
    // Ends the session, drops the platform objects and the sampling record's.
    void stop();

    // The preset nearest to the width that the session can set (the height
    // is not used); none reports "Cannot pick capture preset" and gives the
    // high preset.
    const char* pickPresetFromWidth(int width, int height);
    // The range nearest to the rate, the first on ties; null without an
    // active format, or with no range (reported: "Cannot pick frame rate range").
    const media::FrameRateRange* pickFrameRateRange(float fps);

    void captureOutput(media::CaptureVideoDataOutput& output, const media::SampleBufferRef& sampleBuffer, media::CaptureConnection& connection) override;

    const media::CaptureDeviceRef& captureDevice() const { return _captureDevice; }
    void setCaptureDevice(media::CaptureDeviceRef device) { _captureDevice = std::move(device); }
    const media::CaptureSessionRef& captureSession() const { return _captureSession; }
    void setCaptureSession(media::CaptureSessionRef session) { _captureSession = std::move(session); }
    const media::CaptureDeviceInputRef& captureInput() const { return _captureInput; }
    void setCaptureInput(media::CaptureDeviceInputRef input) { _captureInput = std::move(input); }
    const media::CaptureVideoDataOutputRef& captureOutput() const { return _captureOutput; }
    void setCaptureOutput(media::CaptureVideoDataOutputRef output) { _captureOutput = std::move(output); }

    // The engine's video-texture object, passed back with every frame.
    void* userData() const { return _userData; }
    void setUserData(void* userData) { _userData = userData; }
    uint64_t width() const { return _width; }
    uint64_t height() const { return _height; }
    const CMVideoSampling& videoSampling() const { return _cmVideoSampling; }

private:
    media::CaptureDeviceRef _captureDevice;
    media::CaptureSessionRef _captureSession;
    media::CaptureDeviceInputRef _captureInput;
    media::CaptureVideoDataOutputRef _captureOutput;
    CMVideoSampling _cmVideoSampling = {};
    media::CaptureDeviceFormatRef _pickedFormat;  // keeps the picked range alive
    void* _userData = nullptr;
    uint64_t _width = 0;
    uint64_t _height = 0;
};
