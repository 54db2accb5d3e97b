#include "Runtime/Video/VideoTextureStandIn.h"

namespace
{
    std::vector<CapturedVideoFrame>& Frames()
    {
        static std::vector<CapturedVideoFrame> frames;
        return frames;
    }
}

void ZuvevDidCaptureVideoFrame(intptr_t tex, void* textureObj) { Frames().push_back(CapturedVideoFrame{ tex, textureObj }); }
const std::vector<CapturedVideoFrame>& CapturedVideoFrames() { return Frames(); }
void ClearCapturedVideoFrames() { Frames().clear(); }
