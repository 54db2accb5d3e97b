#include "Runtime/Video/VideoCapture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"

extern "C" void ZuvevDidCaptureVideoFrame(intptr_t nativeTexture, void* captureTarget)
{
    VideoCaptureTarget* target = static_cast<VideoCaptureTarget*>(captureTarget);
    if (target == nullptr)
        return;
    target->nativeTexture = nativeTexture;
    target->frameReady = 1;
    target->secondFlag = 0;
    if (IsGfxDevice()) // none before graphics start
        GetGfxDevice().RegisterNativeTexture(target->textureID, nativeTexture, kTexDim2D);
}
