#include "Classes/UI/ViewEngine.h"

#include "Classes/ZuvevAppController.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

int ViewEngine::ReportResizeView(int width, int height, int orientation)
{
    ZuvevReportResizeView(width, height, orientation);
    return orientation;
}
void ViewEngine::GetRenderingResolution(unsigned& width, unsigned& height) { ZuvevGetRenderingResolution(&width, &height); }
int ViewEngine::GetDesiredMSAASampleCount(int defaultSampleCount) { return ZuvevGetDesiredMSAASampleCount(defaultSampleCount); }
int ViewEngine::GetSRGBRequested() { return ZuvevGetSRGBRequested(); }
int ViewEngine::DisableDepthAndStencilBuffers() { return ZuvevDisableDepthAndStencilBuffers(); }
void ViewEngine::ReportBackbufferChange(ZuvevRenderSurface* color, ZuvevRenderSurface* depth) { ZuvevReportBackbufferChange(color, depth); }
int ViewEngine::IsPaused() { return ZuvevIsPaused(); }
void ViewEngine::FinishRendering() { ZuvevFinishRendering(); }
void ViewEngine::Repaint() { ZuvevRepaint(); }
int ViewEngine::ShouldAutorotate() { return ZuvevShouldAutorotate(); }
int ViewEngine::RequestedScreenOrientation() { return ZuvevRequestedScreenOrientation(); }
int ViewEngine::IsOrientationEnabled(int orientation) { return ZuvevIsOrientationEnabled(orientation); }
int ViewEngine::UseAnimatedAutorotation() { return ZuvevUseAnimatedAutorotation(); }

void ViewEngine::SendTouches(TouchPhase phase, const ZuvevTouchSet* touches, const ZuvevTouchEvent* event)
{
    switch (phase)
    {
        case kTouchesBegan: ZuvevSendTouchesBegin(touches, event); break;
        case kTouchesMoved: ZuvevSendTouchesMoved(touches, event); break;
        case kTouchesEnded: ZuvevSendTouchesEnded(touches, event); break;
        case kTouchesCancelled: ZuvevSendTouchesCancelled(touches, event); break;
    }
}

ZuvevDisplaySurfaceBase* ViewEngine::MainDisplaySurface() { return ShellMainDisplaySurface(); }
void ViewEngine::RecreateMainDisplaySurface(const RenderingSurfaceParams& params) { ShellRecreateMainDisplaySurface(params); }

ViewEngine& DefaultViewEngine()
{
    static ViewEngine engine;
    return engine;
}
