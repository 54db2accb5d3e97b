#include "Classes/UI/ZuvevView.h"

#include "Classes/ShellGlobals.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/ViewEngine.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/ShellAssert.h"
#include "Platform/Application/Application.h"

const char* ZuvevRenderingView::s_LayerClass = nullptr;

void ZuvevRenderingView::InitializeForAPI(int api)
{
    if (api == apiOpenGLES2 || api == apiOpenGLES3)
        s_LayerClass = "EAGLLayer";
    else if (api == apiMetal)
        s_LayerClass = "CAMetalLayer";
}

namespace
{
    display::View* s_GLView = nullptr;
    ZuvevViewHandling* s_Handling = nullptr;

    display::Rect MainScreenBounds()
    {
        display::Screen* screen = display::MainScreen();
        return screen != nullptr ? screen->Bounds() : display::Rect();
    }
    double ZuvevViewMainScreenScale()
    {
        display::Screen* screen = display::MainScreen();
        return screen != nullptr ? ZuvevScreenScaleFactor(screen) : 1.0;
    }
}

ZuvevView::ZuvevView() : ZuvevView(MainScreenBounds(), ZuvevViewMainScreenScale()) {}

ZuvevView::ZuvevView(const display::Rect& frame, double scaleFactor, ViewEngine* engine)
    : ZuvevRenderingView(frame, display::View::kRendering), m_Engine(engine)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    SetContentScaleFactor(scaleFactor);
    SetAllowsDirectInteraction(true);
    onUpdateSurfaceSize(frame.size());
    s_GLView = this;
}

ZuvevView::~ZuvevView()
{
    if (s_GLView == this)
        s_GLView = nullptr;
}

ViewEngine& ZuvevView::engine() const { return m_Engine != nullptr ? *m_Engine : DefaultViewEngine(); }

void ZuvevView::onUpdateSurfaceSize(display::Size size)
{
    m_SurfaceSize = size;
    const unsigned width = unsigned(size.width * ContentScaleFactor());
    const unsigned height = unsigned(size.height * ContentScaleFactor());
    m_CurOrientation = engine().ReportResizeView(int(width), int(height), m_CurOrientation);
}

void ZuvevView::LayoutSubviews()
{
    if (Bounds().size() != m_SurfaceSize)
        m_RecreateView = true;
    onUpdateSurfaceSize(Bounds().size());
    for (display::View* subview : Subviews())
        if (auto* listener = dynamic_cast<ZuvevViewLayoutListener*>(subview))
            listener->onZuvevUpdateViewLayout();
}

void ZuvevView::recreateGLESSurfaceIfNeeded()
{
    unsigned width = 0, height = 0;
    engine().GetRenderingResolution(width, height);
    const int samples = engine().GetDesiredMSAASampleCount(0);
    const int srgb = engine().GetSRGBRequested();
    const int noDepth = engine().DisableDepthAndStencilBuffers();
    const ZuvevDisplaySurfaceBase* surface = engine().MainDisplaySurface();
    if (!m_RecreateView && surface != nullptr && surface->targetWidth == width && surface->targetHeight == height &&
        surface->disableDepthStencil == noDepth && (!_supportsMSAA || surface->sampleCount == samples) && surface->srgb == srgb)
        return;
    recreateGLESSurface();
}

void ZuvevView::recreateGLESSurface()
{
    if (_renderingInited)
    {
        unsigned width = 0, height = 0;
        engine().GetRenderingResolution(width, height);
        const RenderingSurfaceParams params = { engine().GetDesiredMSAASampleCount(0), int32_t(width), int32_t(height), engine().GetSRGBRequested(),
                                                engine().DisableDepthAndStencilBuffers(), 0 };
        engine().RecreateMainDisplaySurface(params);
        if (ZuvevDisplaySurfaceBase* surface = engine().MainDisplaySurface())
            engine().ReportBackbufferChange(surface->engineColorBuffer, surface->engineDepthBuffer);
        if (_zuvevAppReady)
        {
            _skipPresent = true;
            if (engine().IsPaused() == 0)
                engine().Repaint();
            _skipPresent = false;
        }
    }
    m_RecreateView = false;
}

void ZuvevView::willRotateToOrientation(int toOrientation, int fromOrientation)
{
    if (fromOrientation == 0)
        m_CurOrientation = ConvertToZuvevScreenOrientation(toOrientation);
    else
        m_CurOrientation = OrientationAfterTransform(
            m_CurOrientation,
            TransformBetweenOrientations(ConvertToZuvevScreenOrientation(fromOrientation), ConvertToZuvevScreenOrientation(toOrientation)));
}

void ZuvevView::didRotate()
{
    if (!m_RecreateView)
        return;
    recreateGLESSurface();
    if (_zuvevAppReady && engine().IsPaused() == 0)
        engine().Repaint();
}

void ZuvevView::touchesBegan(const ZuvevTouchSet& touches, const ZuvevTouchEvent& event) { engine().SendTouches(ViewEngine::kTouchesBegan, &touches, &event); }
void ZuvevView::touchesMoved(const ZuvevTouchSet& touches, const ZuvevTouchEvent& event) { engine().SendTouches(ViewEngine::kTouchesMoved, &touches, &event); }
void ZuvevView::touchesEnded(const ZuvevTouchSet& touches, const ZuvevTouchEvent& event) { engine().SendTouches(ViewEngine::kTouchesEnded, &touches, &event); }
void ZuvevView::touchesCancelled(const ZuvevTouchSet& touches, const ZuvevTouchEvent& event)
{
    engine().SendTouches(ViewEngine::kTouchesCancelled, &touches, &event);
}

ZuvevViewHandling::ZuvevViewHandling(ZuvevView& view, display::Window* window, ViewEngine* engine)
    : m_View(view), m_Window(window), m_Engine(engine)
{
    SetZuvevOrientationDelegate(this);
    SetZuvevViewControllerEngine(engine);
    s_Handling = this;
}

ZuvevViewHandling::~ZuvevViewHandling()
{
    if (s_Handling == this)
        s_Handling = nullptr;
    if (GetZuvevOrientationDelegate() == this)
    {
        SetZuvevOrientationDelegate(nullptr);
        SetZuvevViewControllerEngine(nullptr);
    }
}

ViewEngine& ZuvevViewHandling::engine() const { return m_Engine != nullptr ? *m_Engine : DefaultViewEngine(); }

std::unique_ptr<display::ViewController> ZuvevViewHandling::createAutorotatingZuvevViewController()
{
    return std::make_unique<ZuvevDefaultViewController>();
}

std::unique_ptr<display::ViewController> ZuvevViewHandling::createZuvevViewControllerForOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
    {
        ZUVEV_ASSERT_MSG("bad UIInterfaceOrientation provided");
        return nullptr;
    }
    return std::make_unique<ZuvevFixedOrientationViewController>(orientation);
}

display::ViewController* ZuvevViewHandling::createRootViewControllerForOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
    {
        ZUVEV_ASSERT_MSG("Bad UIInterfaceOrientation provided");
        return nullptr;
    }
    if (!m_Controllers[orientation])
        m_Controllers[orientation] = createZuvevViewControllerForOrientation(orientation);
    return m_Controllers[orientation].get();
}

display::ViewController* ZuvevViewHandling::createRootViewController()
{
    display::ViewController* controller = nullptr;
    if (engine().ShouldAutorotate() != 0)
    {
        if (!m_Controllers[0])
            m_Controllers[0] = createAutorotatingZuvevViewController();
        controller = m_Controllers[0].get();
    }
    else
        controller = createRootViewControllerForOrientation(ConvertToIosScreenOrientation(engine().RequestedScreenOrientation()));
    if (controller != nullptr && m_CurOrientation == 0)
        updateAppOrientation(controller->InterfaceOrientation());
    return controller;
}

void ZuvevViewHandling::willStartWithViewController(display::ViewController& controller)
{
    display::Screen* screen = display::MainScreen();
    m_View.SetContentScaleFactor(screen != nullptr ? ZuvevScreenScaleFactor(screen) : 1.0);
    m_View.SetAutoresizingMask(display::View::kFlexibleWidth | display::View::kFlexibleHeight);
    m_RootView = &m_View;
    controller.SetView(m_RootView);
    if (screen != nullptr)
        m_RootView->SetFrame(screen->Bounds());
}

void ZuvevViewHandling::willTransitionToViewController(display::ViewController& to, display::ViewController* from)
{
    if (from != nullptr)
        from->SetView(nullptr);
    to.SetView(m_RootView);
}

void ZuvevViewHandling::transitionToViewController(display::ViewController& controller)
{
    willTransitionToViewController(controller, m_RootController);
    m_RootController = &controller;
    if (m_Window != nullptr)
        m_Window->SetRootViewController(&controller);
    display::SharedStatusBar().hidden = controller.PrefersStatusBarHidden();
    display::SharedStatusBar().style = controller.PreferredStatusBarStyle();
    if (m_RootView != nullptr)
    {
        m_RootView->SetNeedsLayout();
        m_RootView->LayoutIfNeeded();
    }
}

void ZuvevViewHandling::interfaceWillChangeOrientationTo(int orientation)
{
    const int old = m_CurOrientation;
    m_CurOrientation = orientation;
    m_View.willRotateToOrientation(orientation, old);
}

void ZuvevViewHandling::interfaceDidChangeOrientationFrom(int) { m_View.didRotate(); }

void ZuvevViewHandling::updateAppOrientation(int orientation)
{
    m_CurOrientation = orientation;
    m_View.willRotateToOrientation(orientation, 0);
    m_View.didRotate();
}

void ZuvevViewHandling::checkOrientationRequest()
{
    if (engine().ShouldAutorotate() != 0)
    {
        if (m_RootController != nullptr && m_RootController == m_Controllers[0].get())
            return;
        if (display::ViewController* controller = createRootViewController())
            transitionToViewController(*controller);
        rotateToDeviceOrientation();
        return;
    }
    orientZuvev(ConvertToIosScreenOrientation(engine().RequestedScreenOrientation()));
}

void ZuvevViewHandling::orientInterface(int orientation)
{
    const bool autorotating = m_RootController != nullptr && m_RootController == m_Controllers[0].get();
    if (orientation == m_CurOrientation && !autorotating)
        return;
    display::ViewController* controller = createRootViewControllerForOrientation(orientation);
    if (controller == nullptr)
        return;
    if (_zuvevAppReady)
        engine().FinishRendering();
    KeyboardStartReorientation();
    display::BeginAnimationTransaction();
    const int old = m_CurOrientation;
    interfaceWillChangeOrientationTo(orientation);
    transitionToViewController(*controller);
    interfaceDidChangeOrientationFrom(old);
    display::SharedStatusBar().orientation = orientation;
    display::CommitAnimationTransaction();
    KeyboardFinishReorientation();
}

void ZuvevViewHandling::rotateToDeviceOrientation()
{
    display::ViewController* root = m_RootController;
    const int device = app::Device::Current().Orientation();
    if (root == nullptr || device < 1 || device > 4 || device == root->InterfaceOrientation())
        return;
    if ((root->SupportedInterfaceOrientations() & (1 << device)) == 0)
        return;
    const int old = root->InterfaceOrientation();
    if (_ios80orNewer)
    {
        struct Coordinator : display::TransitionCoordinator
        {
            display::AffineTransform target;
            std::function<void()> completion;
            display::AffineTransform TargetTransform() const override { return target; }
            void AnimateAlongside(std::function<void()> done) override { completion = std::move(done); }
        } coordinator;
        coordinator.target = TransformBetweenOrientations(old, device);
        display::Size size = m_RootView != nullptr ? m_RootView->Bounds().size() : display::Size();
        if ((old <= 2) != (device <= 2))
            size = { size.height, size.width };
        root->ViewWillTransitionToSize(size, &coordinator);
        root->SetInterfaceOrientation(device);
        if (coordinator.completion)
            coordinator.completion();
        return;
    }
    root->WillRotateToInterfaceOrientation(device, 0.0);
    root->SetInterfaceOrientation(device);
    root->DidRotateFromInterfaceOrientation(old);
}

display::ViewController* ZuvevViewHandling::topMostController() const
{
    display::ViewController* top = m_Window != nullptr ? m_Window->RootViewController() : m_RootController;
    while (top != nullptr && top->PresentedViewController() != nullptr)
        top = top->PresentedViewController();
    return top;
}

std::unique_ptr<ZuvevView> CreateZuvevView() { return std::make_unique<ZuvevView>(); }

std::unique_ptr<ZuvevViewHandling> CreateZuvevViewHandling(ZuvevAppController& controller, ViewEngine* engine)
{
    auto* view = dynamic_cast<ZuvevView*>(controller.zuvevView());
    return view != nullptr ? CreateZuvevViewHandling(*view, controller.window(), engine) : nullptr;
}

std::unique_ptr<ZuvevViewHandling> CreateZuvevViewHandling(ZuvevView& view, display::Window* window, ViewEngine* engine)
{
    auto handling = std::make_unique<ZuvevViewHandling>(view, window, engine);
    if (display::ViewController* controller = handling->createRootViewController())
    {
        handling->willStartWithViewController(*controller);
        handling->transitionToViewController(*controller);
    }
    return handling;
}

display::View* ShellGLView() { return s_GLView; }
void ShellSetGLView(display::View* view) { s_GLView = view; }

void ShellNotifyAutoOrientationChange()
{
    if (s_Handling != nullptr)
        s_Handling->rotateToDeviceOrientation();
}
