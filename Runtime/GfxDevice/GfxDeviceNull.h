#pragma once
// The headless device: always valid, draws nothing, and counts the frame
// operations the player loop makes, so tests see what a frame asked of it.
// Its renderer value is 4, which shader code treats as "no real device".
//
// Threads: main thread.

#include "Runtime/GfxDevice/GfxDevice.h"

class GfxDeviceNull : public GfxDevice
{
public:
    enum Call
    {
        kBeginFrame,
        kEndFrame,
        kPresentFrame,
        kResetFrameStats,
        kBeginFrameStats,
        kSetInvertProjectionMatrix,
        kSetDisplayTarget,
        kSetStereoTarget,
        kSetSRGBWrite,
        kEndGeometryJobFrame,
        kSwapDynamicVBOBuffers,
        kFinishRendering,
        kInvalidateState,
        kBeforePluginRender,
        kAfterPluginRender,
        kCallCount
    };

    GfxDeviceNull();

    void BeforePluginRender() override { Count(kBeforePluginRender); }
    void AfterPluginRender() override { Count(kAfterPluginRender); }
    int GetPresentMode() override { return m_PresentMode; }
    void SetPresentMode(int mode) { m_PresentMode = mode; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override { Count(kPresentFrame); }
    void ResetFrameStats() override { Count(kResetFrameStats); }
    void BeginFrameStats() override { Count(kBeginFrameStats); }
    void SetInvertProjectionMatrix(bool) override { Count(kSetInvertProjectionMatrix); }
    void SetDisplayTarget(int) override { Count(kSetDisplayTarget); }
    void SetStereoTarget(int) override { Count(kSetStereoTarget); }
    void SetSRGBWrite(bool enable) override;
    void EndGeometryJobFrame() override { Count(kEndGeometryJobFrame); }
    void SwapDynamicVBOBuffers() override { Count(kSwapDynamicVBOBuffers); }
    void FinishRendering() override { Count(kFinishRendering); }
    void InvalidateState() override { Count(kInvalidateState); }

    // Fills the pixels with zeros and succeeds, unless a capture hook is set:
    // then the hook fills them and answers (tests that need to see what was
    // read, or a failed read).
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    typedef bool CaptureHook(int x, int y, int width, int height, uint8_t* rgba32);
    void SetCaptureHook(CaptureHook* hook) { m_CaptureHook = hook; }
    int GetCaptureCount() const { return m_Captures; }

    int GetCallCount(Call call) const { return m_Calls[call]; }
    void ResetCallCounts();
    // Called with each counted operation (tests that record an order).
    typedef void CallObserver(Call call);
    void SetCallObserver(CallObserver* observer) { m_Observer = observer; }

private:
    void Count(Call call);

    int m_Calls[kCallCount] = {};
    int m_PresentMode = 1;
    CallObserver* m_Observer = nullptr;
    CaptureHook* m_CaptureHook = nullptr;
    int m_Captures = 0;
};

// The installed device as the null device; null when another one (or none) is installed.
GfxDeviceNull* GetGfxDeviceNull();
