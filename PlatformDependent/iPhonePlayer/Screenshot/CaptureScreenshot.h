#pragma once
// Screenshots: a queued request (a file path and a super-size factor) is
// captured from the back buffer after the frame is drawn, at the screen's
// size or, super-sized, at an integer multiple of it rendered as tiles, and
// written as a PNG file by a writer thread. Writes never overlap and finish
// in request order; shutdown waits for the last one.
//
// Threads: main thread, except the writer thread's PNG encoding and file write.

#include <vector>

class Texture;

// The largest super-size factor; a larger one captures at this factor.
const int kMaxCaptureSuperSize = 16;

// Queues a capture for the end of the frame; a pending request's path is
// replaced. A factor below 2 captures at the screen's size. A null or empty
// path clears the request.
void QueueScreenshot(const char* path, int superSize);
// Whether a path is pending.
bool IsScreenshotQueued();
// Captures the pending request, if any, and clears it: a failed read logs
// "Failed to capture screen shot"; a failed write, on the writer thread,
// "Failed to store screen shot".
void UpdateCaptureScreenshot();
// Waits until the writer thread has finished its write.
void FinishAllCaptureScreenshot();

// The texture settings a super-sized capture sharpens while its tiles render
// (anisotropic filtering, the mip-map bias of 2D textures with mip-maps) and
// restores after. By default these are the engine's own textures and
// limits; tests put settings of their own in place.
class CaptureTextureSettings
{
public:
    virtual ~CaptureTextureSettings() {}
    virtual void GetAnisoLimits(int& minimum, int& maximum) = 0;
    virtual void SetAnisoLimits(int minimum, int maximum) = 0;
    virtual void CollectTextures(std::vector<Texture*>& textures) = 0;
    // Two-dimensional with mip-maps: the textures whose bias a capture lowers.
    virtual bool IsBiasedForCapture(const Texture& texture) = 0;
    virtual float GetMipMapBias(const Texture& texture) = 0;
    virtual void SetMipMapBias(Texture& texture, float bias) = 0;
    virtual void ApplySettings(Texture& texture) = 0;
};
// Not owned; null puts the engine's back.
void SetCaptureTextureSettings(CaptureTextureSettings* settings);
