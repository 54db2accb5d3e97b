#pragma once
// The application delegate's rendering view until the view handling is
// built: a rendering view the size of the main screen at its scale, laid out
// at creation (its size reported to the engine, portrait), whose surface
// requests recreate the main display's surfaces at the view's pixel size and
// report them as the engine's back buffer.
//
// Threads: main thread.

#include <memory>

#include "Classes/ZuvevAppController.h"

class ZuvevRenderingViewStandIn : public ZuvevRenderingViewHooks
{
public:
    ZuvevRenderingViewStandIn();
    ~ZuvevRenderingViewStandIn() override;

    display::View* platformView() override { return m_View.get(); }
    void initializeForAPI(int api) override { m_API = api; }
    void recreateGLESSurface() override;
    void recreateGLESSurfaceIfNeeded() override;
    int contentOrientation() const override { return 1; }

private:
    std::unique_ptr<display::View> m_View;
    int m_API = 0;
    double m_SurfaceWidth = 0.0;  // the view's points and scale at the last recreation
    double m_SurfaceHeight = 0.0;
    double m_SurfaceScale = 0.0;
};
