#pragma once
// The Metal device's render passes. Every draw goes into a pass whose
// attachments and load and store actions are fixed when it opens, so the
// current setup is kept here, the pass opens on the first draw (or at once
// for a clear) and ends when the setup changes, at present and at readback.
// A clear is only ever the load actions of a freshly opened pass, so it
// covers whole attachments whatever the viewport.
//
// Threads: the device's thread.

#include "Runtime/GfxDevice/GfxRenderTargetSetup.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

namespace metal
{
    enum FBOState
    {
        kFBOPending = 0,   // a setup is current, no pass open
        kFBOOpen = 1,      // g_CurrentEncoder encodes the current setup
        kFBOFinished = 2,  // the pass ended; the setup points at the back buffer
    };

    // The rectangles the encoder gets (flipped for the back buffer).
    struct FBOSetup
    {
        RectT<int> viewport;
        RectT<int> scissor;
    };

    extern GfxRenderTargetSetup g_ZuvevFBO;
    extern FBOSetup g_ZuvevFBOSetup;
    extern int g_ZuvevFBOState;

    // Ends the open pass, makes the setup current (pending), viewport and
    // scissor the whole of colour surface 0 at the mip level.
    void SetRenderTarget(const GfxRenderTargetSetup& setup);
    // Ends the open pass (mips of colour surface 0 when it asks for them);
    // the setup then points at the back buffer.
    void FinishCurrentRenderTarget();
    void PrepareRenderTargetIfNeeded();
    // Clear flags: bit 0 colour, 1 depth, 2 stencil.
    void ClearRenderTarget(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil);
    void SetupMetalFBO(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil);
    void SetActiveViewport(const RectT<int>& rect);
    void SetActiveScissor(const RectT<int>& rect);
    void DisableScissor();
    void UpdateViewport();
}
