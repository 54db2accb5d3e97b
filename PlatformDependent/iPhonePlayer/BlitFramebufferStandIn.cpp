#include "PlatformDependent/iPhonePlayer/BlitFramebufferStandIn.h"

namespace
{
    int s_BlitInitializations = 0;
    int s_BlitUninitializations = 0;
}

namespace gles
{
    void InitializeBlitFramebuffer(BlitFramebufferDrawQuad& quad, void* source, void* destination)
    {
        quad.source = source;
        quad.destination = destination;
        quad.initialized = true;
        ++s_BlitInitializations;
    }

    void UninitializeBlitFramebuffer(BlitFramebufferDrawQuad& quad)
    {
        quad = BlitFramebufferDrawQuad();
        ++s_BlitUninitializations;
    }

    int GetBlitFramebufferInitializeCount() { return s_BlitInitializations; }
    int GetBlitFramebufferUninitializeCount() { return s_BlitUninitializations; }
}
