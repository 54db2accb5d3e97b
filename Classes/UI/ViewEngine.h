#pragma once
// The engine and shell calls of the view handling, one virtual each, so that
// tests can record them: DefaultViewEngine calls the player's entry points,
// the main display's surface functions and ZuvevRepaint.
//
// Threads: main thread.

#include "Classes/Zuvev/DisplaySurface.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"

struct ZuvevRenderSurface;

class ViewEngine
{
public:
    virtual ~ViewEngine() {}
    // Reports the view's pixel size and content orientation; answers the
    // orientation the engine keeps.
    virtual int ReportResizeView(int width, int height, int orientation);
    virtual void GetRenderingResolution(unsigned& width, unsigned& height);
    virtual int GetDesiredMSAASampleCount(int defaultSampleCount);
    virtual int GetSRGBRequested();
    virtual int DisableDepthAndStencilBuffers();
    virtual void ReportBackbufferChange(ZuvevRenderSurface* color, ZuvevRenderSurface* depth);
    virtual int IsPaused();
    virtual void FinishRendering();
    // One engine frame.
    virtual void Repaint();
    virtual int ShouldAutorotate();
    virtual int RequestedScreenOrientation();
    virtual int IsOrientationEnabled(int orientation);
    virtual int UseAnimatedAutorotation();

    enum TouchPhase { kTouchesBegan, kTouchesMoved, kTouchesEnded, kTouchesCancelled };
    virtual void SendTouches(TouchPhase phase, const ZuvevTouchSet* touches, const ZuvevTouchEvent* event);

    // The main display's surface record (null without one), and its
    // recreation around the render delegate's calls.
    virtual ZuvevDisplaySurfaceBase* MainDisplaySurface();
    virtual void RecreateMainDisplaySurface(const RenderingSurfaceParams& params);
};

// The process-wide instance over the player.
ViewEngine& DefaultViewEngine();
