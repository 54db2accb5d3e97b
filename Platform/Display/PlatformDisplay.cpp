#include "Platform/Display/PlatformDisplay.h"

#include <algorithm>
#include <cmath>

#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Display/ViewController.h"

namespace display
{
    namespace
    {
        // Every screen made, for the process: a disconnected one stays valid.
        std::vector<std::unique_ptr<Screen>> s_AllScreens;
        std::vector<Screen*> s_Screens;

        LayerOverlayPainter s_OverlayPainter = nullptr;
        bool s_AnimationsEnabled = true;
        int s_AnimationDepth = 0;
        StatusBar s_StatusBar;

        int RoundPixels(double value)
        {
            if (!(value > 0.0))
                return 0;
            return int(std::lround(value));
        }
    }

    AffineTransform AffineTransform::Rotation(double radians)
    {
        const double cosine = std::cos(radians), sine = std::sin(radians);
        return { cosine, sine, -sine, cosine, 0.0, 0.0 };
    }

    AffineTransform AffineTransform::Concat(const AffineTransform& t) const
    {
        return { a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx,
                 tx * t.b + ty * t.d + t.ty };
    }

    AffineTransform AffineTransform::Inverted() const
    {
        const double det = a * d - b * c;
        if (det == 0.0 || !std::isfinite(det))
            return *this;
        return { d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det };
    }

    void SetAnimationsEnabled(bool enabled) { s_AnimationsEnabled = enabled; }
    bool AreAnimationsEnabled() { return s_AnimationsEnabled; }
    void BeginAnimationTransaction() { ++s_AnimationDepth; }
    void CommitAnimationTransaction()
    {
        if (s_AnimationDepth > 0)
            --s_AnimationDepth;
    }
    int AnimationTransactionDepth() { return s_AnimationDepth; }
    StatusBar& SharedStatusBar() { return s_StatusBar; }

    Screen::Screen(const ScreenDesc& desc) : m_Desc(desc)
    {
        if (m_Desc.modes.empty())
        {
            m_Desc.modes.push_back(ScreenMode{ { double(RoundPixels(desc.widthPoints * desc.scale)), double(RoundPixels(desc.heightPoints * desc.scale)) } });
            m_Desc.preferredMode = 0;
        }
        if (m_Desc.preferredMode < 0 || m_Desc.preferredMode >= int(m_Desc.modes.size()))
            m_Desc.preferredMode = 0;
        m_CurrentMode = m_Desc.modes[size_t(m_Desc.preferredMode)];
    }

    ScreenMode Screen::PreferredMode() const { return m_Desc.modes[size_t(m_Desc.preferredMode)]; }

    bool Screen::SetCurrentMode(const ScreenMode& mode)
    {
        if (std::find(m_Desc.modes.begin(), m_Desc.modes.end(), mode) == m_Desc.modes.end())
            return false;
        m_CurrentMode = mode;
        return true;
    }

    const std::vector<Screen*>& Screens() { return s_Screens; }

    Screen* MainScreen() { return s_Screens.empty() ? nullptr : s_Screens.front(); }

    Screen* SetMainScreen(const ScreenDesc& desc)
    {
        for (Screen* screen : s_Screens)
            screen->m_Connected = false;
        s_Screens.clear();
        s_AllScreens.push_back(std::make_unique<Screen>(desc));
        s_Screens.push_back(s_AllScreens.back().get());
        return s_Screens.front();
    }

    Screen* ConnectScreen(const ScreenDesc& desc)
    {
        s_AllScreens.push_back(std::make_unique<Screen>(desc));
        Screen* screen = s_AllScreens.back().get();
        s_Screens.push_back(screen);
        app::NotificationCenter::Default().Post(kScreenDidConnectNotification, screen);
        return screen;
    }

    bool DisconnectScreen(Screen* screen)
    {
        auto it = std::find(s_Screens.begin(), s_Screens.end(), screen);
        if (it == s_Screens.end() || it == s_Screens.begin())
            return false;
        s_Screens.erase(it);
        screen->m_Connected = false;
        app::NotificationCenter::Default().Post(kScreenDidDisconnectNotification, screen);
        return true;
    }

    Window::~Window()
    {
        if (m_RootController != nullptr)
            m_RootController->m_Window = nullptr;
        SetRootView(nullptr);
    }

    void Window::SetRootViewController(ViewController* controller)
    {
        if (m_RootController == controller)
            return;
        ViewController* old = m_RootController;
        if (old != nullptr)
            old->ViewWillDisappear(false);
        if (controller != nullptr)
            controller->ViewWillAppear(false);
        if (old != nullptr)
            old->m_Window = nullptr;
        if (controller != nullptr)
        {
            if (controller->m_Window != nullptr)
                controller->m_Window->m_RootController = nullptr;
            controller->m_Window = this;
        }
        m_RootController = controller;
        SetRootView(controller != nullptr ? controller->GetView() : nullptr);
        if (old != nullptr)
            old->ViewDidDisappear(false);
        if (controller != nullptr)
            controller->ViewDidAppear(false);
    }

    void Window::SetRootView(View* view)
    {
        if (m_RootView == view)
            return;
        if (m_RootView != nullptr)
            m_RootView->m_Window = nullptr;
        m_RootView = view;
        if (view != nullptr)
        {
            view->RemoveFromSuperview();
            if (view->m_Window != nullptr)
                view->m_Window->m_RootView = nullptr;
            view->m_Window = this;
        }
    }

    bool Window::IsVisible() const { return !m_Hidden && m_Screen != nullptr && m_Screen->IsConnected(); }

    View::View(const Rect& frame, Kind kind) : m_Frame(frame), m_Bounds{ 0.0, 0.0, frame.width, frame.height }
    {
        if (kind == kRendering)
            m_Layer = std::make_unique<GLLayer>(*this);
    }

    View::~View()
    {
        RemoveFromSuperview();
        if (m_Window != nullptr)
            m_Window->m_RootView = nullptr;
        for (View* subview : m_Subviews)
            subview->m_Superview = nullptr;
    }

    void View::SetFrame(const Rect& frame)
    {
        m_Frame = frame;
        SetBounds({ 0.0, 0.0, frame.width, frame.height });
    }

    void View::SetBounds(const Rect& bounds)
    {
        if (bounds.size() != m_Bounds.size())
            m_NeedsLayout = true;
        m_Bounds = bounds;
    }

    void View::LayoutIfNeeded()
    {
        if (!m_NeedsLayout)
            return;
        m_NeedsLayout = false;
        LayoutSubviews();
    }

    std::unique_ptr<View> View::SnapshotView() const
    {
        auto snapshot = std::make_unique<View>(m_Frame, m_Layer ? kRendering : kPlain);
        snapshot->m_Bounds = m_Bounds;
        snapshot->m_Transform = m_Transform;
        snapshot->m_ContentScale = m_ContentScale;
        if (m_Layer)
        {
            const LayerImage& shown = m_Layer->ShownImage();
            snapshot->m_Layer->Show(shown.width, shown.height, shown.pixels);
        }
        return snapshot;
    }

    void View::AddSubview(View* view)
    {
        if (view == nullptr || view == this)
            return;
        view->RemoveFromSuperview();
        if (view->m_Window != nullptr)
        {
            view->m_Window->m_RootView = nullptr;
            view->m_Window = nullptr;
        }
        view->m_Superview = this;
        m_Subviews.push_back(view);
    }

    void View::RemoveFromSuperview()
    {
        if (m_Superview == nullptr)
            return;
        std::erase(m_Superview->m_Subviews, this);
        m_Superview = nullptr;
    }

    void View::BringSubviewToFront(View* view)
    {
        const auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
        if (found != m_Subviews.end())
            std::rotate(found, found + 1, m_Subviews.end());
    }

    void View::SetAlpha(double alpha)
    {
        m_AlphaAnimation.reset();
        ++m_AnimationGeneration;
        m_Alpha = alpha;
    }

    double View::PresentedAlpha() const
    {
        if (m_AlphaAnimation == nullptr)
            return m_Alpha;
        const AlphaAnimation& animation = *m_AlphaAnimation;
        const double elapsed = app::RunLoop::Main().Now() - animation.start;
        if (animation.duration <= 0.0 || elapsed >= animation.duration)
            return animation.to;
        const double t = std::max(0.0, elapsed / animation.duration);
        return animation.from + (animation.to - animation.from) * t;
    }

    View* View::HitTest(double x, double y)
    {
        if (m_Hidden || !m_UserInteraction || PresentedAlpha() <= 0.01)
            return nullptr;
        if (x < m_Bounds.x || y < m_Bounds.y || x >= m_Bounds.x + m_Bounds.width || y >= m_Bounds.y + m_Bounds.height)
            return nullptr;
        for (auto it = m_Subviews.rbegin(); it != m_Subviews.rend(); ++it)
        {
            View& subview = **it;
            const double subX = x - m_Bounds.x - subview.m_Frame.x + subview.m_Bounds.x;
            const double subY = y - m_Bounds.y - subview.m_Frame.y + subview.m_Bounds.y;
            if (View* hit = subview.HitTest(subX, subY))
                return hit;
        }
        return this;
    }

    void View::ConvertPoint(double& x, double& y, const View& to) const
    {
        // Both to the top view's points, then down to the other view.
        for (const View* view = this; view->m_Superview != nullptr; view = view->m_Superview)
        {
            x += view->m_Frame.x - view->m_Bounds.x;
            y += view->m_Frame.y - view->m_Bounds.y;
        }
        for (const View* view = &to; view->m_Superview != nullptr; view = view->m_Superview)
        {
            x -= view->m_Frame.x - view->m_Bounds.x;
            y -= view->m_Frame.y - view->m_Bounds.y;
        }
    }

    void AnimateAlpha(View& view, double alpha, double duration, std::function<void()> completion)
    {
        app::RunLoop& loop = app::RunLoop::Main();
        const double from = view.PresentedAlpha();
        view.SetAlpha(alpha);
        if (AreAnimationsEnabled() && duration > 0.0)
        {
            view.m_AlphaAnimation = std::make_unique<View::AlphaAnimation>();
            *view.m_AlphaAnimation = View::AlphaAnimation{ from, alpha, loop.Now(), duration };
        }
        else
            duration = 0.0;
        std::weak_ptr<const void> alive = view.m_Lifetime;
        const uint64_t generation = view.m_AnimationGeneration;
        View* target = &view;
        loop.PerformAfterDelay(
            [alive, generation, target, completion = std::move(completion)] {
                if (alive.expired() || target->m_AnimationGeneration != generation)
                    return;
                target->m_AlphaAnimation.reset();
                if (completion)
                    completion();
            },
            duration, app::kCommonRunLoopModes);
    }

    Window* View::GetWindow() const
    {
        const View* view = this;
        while (view->m_Superview != nullptr)
            view = view->m_Superview;
        return view->m_Window;
    }

    Rect GLLayer::Bounds() const { return m_View.Bounds(); }
    double GLLayer::ContentsScale() const { return m_View.ContentScaleFactor(); }
    int GLLayer::PixelWidth() const { return RoundPixels(Bounds().width * ContentsScale()); }
    int GLLayer::PixelHeight() const { return RoundPixels(Bounds().height * ContentsScale()); }

    void GLLayer::Show(int width, int height, std::vector<uint8_t> pixels)
    {
        m_Shown.width = width;
        m_Shown.height = height;
        m_Shown.pixels = std::move(pixels);
        ++m_Shown.presentCount;
        m_HasOverlay = false;
        if (s_OverlayPainter == nullptr)
            return;
        for (const View* subview : m_View.Subviews())
            if (!subview->IsHidden())
            {
                s_OverlayPainter(m_View, m_Shown);
                m_HasOverlay = true;
                return;
            }
    }

    void SetLayerOverlayPainter(LayerOverlayPainter painter) { s_OverlayPainter = painter; }
}
