#include "Classes/UI/ZuvevViewController.h"

#include <cstring>
#include <string>

#include "Classes/ShellGlobals.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/ViewEngine.h"
#include "Classes/Zuvev/ShellAssert.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Bundle/PlatformBundle.h"

const char* const kZuvevViewDidLayoutSubviews = "kZuvevViewDidLayoutSubviews";
const char* const kZuvevViewDidDisappear = "kZuvevViewDidDisappear";
const char* const kZuvevViewWillDisappear = "kZuvevViewWillDisappear";
const char* const kZuvevViewDidAppear = "kZuvevViewDidAppear";
const char* const kZuvevViewWillAppear = "kZuvevViewWillAppear";
const char* const kZuvevInterfaceWillChangeOrientation = "kZuvevInterfaceWillChangeOrientation";
const char* const kZuvevInterfaceDidChangeOrientation = "kZuvevInterfaceDidChangeOrientation";

namespace
{
    ZuvevOrientationDelegate* s_Delegate = nullptr;
    ViewEngine* s_Engine = nullptr;
    ViewEngine& Engine() { return s_Engine != nullptr ? *s_Engine : DefaultViewEngine(); }

    ZuvevViewControllerBase::WillRotateImpl s_WillRotate;
    ZuvevViewControllerBase::DidRotateImpl s_DidRotate;
    ZuvevViewControllerBase::SizeTransitionImpl s_SizeTransition;

    int s_StatusBarHidden = -1;  // -1: not read yet
    int s_StatusBarStyle = -1;

    void Post(const char* name) { AppController_SendZuvevViewControllerNotification(name); }

    bool IsTrue(const char* value)
    {
        return std::strcmp(value, "true") == 0 || std::strcmp(value, "YES") == 0 || std::strcmp(value, "1") == 0;
    }
}

void SetZuvevOrientationDelegate(ZuvevOrientationDelegate* delegate) { s_Delegate = delegate; }
ZuvevOrientationDelegate* GetZuvevOrientationDelegate() { return s_Delegate; }
void SetZuvevViewControllerEngine(ViewEngine* engine) { s_Engine = engine; }

bool StatusBarHiddenFromInfo(const char* value) { return value == nullptr || IsTrue(value); }

int StatusBarStyleFromInfo(const char* value)
{
    if (value == nullptr)
        return 0;
    return std::strcmp(value, "UIStatusBarStyleBlackOpaque") == 0 || std::strcmp(value, "UIStatusBarStyleBlackTranslucent") == 0 ? 1 : 0;
}

ZuvevViewControllerBase::ZuvevViewControllerBase()
{
    AddViewControllerRotationHandling(&DefaultWillRotate, &DefaultDidRotate, &DefaultSizeTransition);
}

bool ZuvevViewControllerBase::PrefersStatusBarHidden() const
{
    if (s_StatusBarHidden < 0)
    {
        std::string value;
        s_StatusBarHidden = StatusBarHiddenFromInfo(GetBundleInfoValue("UIStatusBarHidden", value) ? value.c_str() : nullptr) ? 1 : 0;
    }
    return s_StatusBarHidden != 0;
}

int ZuvevViewControllerBase::PreferredStatusBarStyle() const
{
    if (s_StatusBarStyle < 0)
    {
        std::string value;
        s_StatusBarStyle = StatusBarStyleFromInfo(GetBundleInfoValue("UIStatusBarStyle", value) ? value.c_str() : nullptr);
    }
    return s_StatusBarStyle;
}

void ZuvevViewControllerBase::ResetStatusBarSettingsForTests()
{
    s_StatusBarHidden = -1;
    s_StatusBarStyle = -1;
}

void ZuvevViewControllerBase::ViewDidLayoutSubviews()
{
    ViewController::ViewDidLayoutSubviews();
    Post(kZuvevViewDidLayoutSubviews);
}
void ZuvevViewControllerBase::ViewDidDisappear(bool animated)
{
    ViewController::ViewDidDisappear(animated);
    Post(kZuvevViewDidDisappear);
}
void ZuvevViewControllerBase::ViewWillDisappear(bool animated)
{
    ViewController::ViewWillDisappear(animated);
    Post(kZuvevViewWillDisappear);
}
void ZuvevViewControllerBase::ViewDidAppear(bool animated)
{
    ViewController::ViewDidAppear(animated);
    Post(kZuvevViewDidAppear);
}
void ZuvevViewControllerBase::ViewWillAppear(bool animated)
{
    ViewController::ViewWillAppear(animated);
    Post(kZuvevViewWillAppear);
}

void ZuvevViewControllerBase::AddViewControllerRotationHandling(WillRotateImpl willRotate, DidRotateImpl didRotate, SizeTransitionImpl sizeTransition)
{
    if (_ios80orNewer && sizeTransition)
    {
        s_SizeTransition = std::move(sizeTransition);
        return;
    }
    s_WillRotate = std::move(willRotate);
    s_DidRotate = std::move(didRotate);
}

void ZuvevViewControllerBase::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    if (s_WillRotate)
        s_WillRotate(*this, orientation, duration);
    else
        ViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void ZuvevViewControllerBase::DidRotateFromInterfaceOrientation(int orientation)
{
    if (s_DidRotate)
        s_DidRotate(*this, orientation);
    else
        ViewController::DidRotateFromInterfaceOrientation(orientation);
}

void ZuvevViewControllerBase::ViewWillTransitionToSize(display::Size size, display::TransitionCoordinator* coordinator)
{
    if (s_SizeTransition)
        s_SizeTransition(*this, size, coordinator);
    else
        ViewController::ViewWillTransitionToSize(size, coordinator);
}

void ZuvevViewControllerBase::DefaultWillRotate(ZuvevViewControllerBase& controller, int orientation, double duration)
{
    display::SetAnimationsEnabled(Engine().UseAnimatedAutorotation() != 0);
    if (s_Delegate != nullptr)
        s_Delegate->interfaceWillChangeOrientationTo(orientation);
    KeyboardStartReorientation();
    Post(kZuvevInterfaceWillChangeOrientation);
    controller.ViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void ZuvevViewControllerBase::DefaultDidRotate(ZuvevViewControllerBase& controller, int fromOrientation)
{
    if (display::View* view = controller.GetView())
    {
        view->SetNeedsLayout();
        view->LayoutIfNeeded();
    }
    if (s_Delegate != nullptr)
        s_Delegate->interfaceDidChangeOrientationFrom(fromOrientation);
    KeyboardFinishReorientation();
    display::SetAnimationsEnabled(true);
    Post(kZuvevInterfaceDidChangeOrientation);
    controller.ViewController::DidRotateFromInterfaceOrientation(fromOrientation);
}

void ZuvevViewControllerBase::DefaultSizeTransition(ZuvevViewControllerBase& controller, display::Size size,
                                                    display::TransitionCoordinator* coordinator)
{
    const int current = UIViewControllerOrientation(controller);
    const display::AffineTransform target = coordinator != nullptr ? coordinator->TargetTransform() : display::AffineTransform{ 0, 0, 0, 0, 0, 0 };
    const int next = OrientationAfterTransform(current, target);
    if ((controller.SupportedInterfaceOrientations() & (1 << ConvertToIosScreenOrientation(next))) == 0)
        return;
    display::SetAnimationsEnabled(Engine().UseAnimatedAutorotation() != 0);
    KeyboardStartReorientation();
    if (s_Delegate != nullptr)
        s_Delegate->interfaceWillChangeOrientationTo(ConvertToIosScreenOrientation(next));
    ZuvevViewControllerBase* self = &controller;
    auto completion = [self, current] {
        if (display::View* view = self->GetView())
        {
            view->SetNeedsLayout();
            view->LayoutIfNeeded();
        }
        if (s_Delegate != nullptr)
            s_Delegate->interfaceDidChangeOrientationFrom(ConvertToIosScreenOrientation(current));
        KeyboardFinishReorientation();
        display::SetAnimationsEnabled(true);
    };
    if (coordinator != nullptr)
        coordinator->AnimateAlongside(completion);
    else
        completion();
    controller.ViewController::ViewWillTransitionToSize(size, coordinator);
}

int ZuvevDefaultViewController::SupportedInterfaceOrientations() const
{
    if (Engine().ShouldAutorotate() == 0)
        ZUVEV_ASSERT_MSG("ZuvevDefaultViewController should be used only if zuvev is set to autorotate");
    int mask = 0;
    if (Engine().IsOrientationEnabled(1))
        mask |= display::kMaskPortrait;
    if (Engine().IsOrientationEnabled(2))
        mask |= display::kMaskPortraitUpsideDown;
    if (Engine().IsOrientationEnabled(3))
        mask |= display::kMaskLandscapeRight;
    if (Engine().IsOrientationEnabled(4))
        mask |= display::kMaskLandscapeLeft;
    return mask;
}

ZuvevFixedOrientationViewController::ZuvevFixedOrientationViewController(int interfaceOrientation) : m_Orientation(interfaceOrientation)
{
    SetInterfaceOrientation(interfaceOrientation);
}

void ZuvevFixedOrientationViewController::ViewWillAppear(bool animated)
{
    if (s_Delegate != nullptr)
        s_Delegate->updateAppOrientation(ConvertToZuvevScreenOrientation(m_Orientation));
    ZuvevViewControllerBase::ViewWillAppear(animated);
}

namespace
{
    struct ListenerOperation
    {
        const char* const* name;
        void (ZuvevViewControllerListener::*call)(const void*);
    };
    const ListenerOperation kListenerOperations[] = {
        { &kZuvevViewDidLayoutSubviews, &ZuvevViewControllerListener::viewDidLayoutSubviews },
        { &kZuvevViewDidDisappear, &ZuvevViewControllerListener::viewDidDisappear },
        { &kZuvevViewWillDisappear, &ZuvevViewControllerListener::viewWillDisappear },
        { &kZuvevViewDidAppear, &ZuvevViewControllerListener::viewDidAppear },
        { &kZuvevViewWillAppear, &ZuvevViewControllerListener::viewWillAppear },
        { &kZuvevInterfaceWillChangeOrientation, &ZuvevViewControllerListener::interfaceWillChangeOrientation },
        { &kZuvevInterfaceDidChangeOrientation, &ZuvevViewControllerListener::interfaceDidChangeOrientation },
    };
}

extern "C" void ZuvevRegisterViewControllerListener(ZuvevViewControllerListener* listener)
{
    if (listener == nullptr)
        return;
    for (const ListenerOperation& op : kListenerOperations)
    {
        if (!listener->answers(*op.name))
            continue;
        auto call = op.call;
        app::NotificationCenter::Default().AddObserver(listener, *op.name,
                                                       [listener, call](const app::Notification& n) { (listener->*call)(&n); });
    }
}

extern "C" void ZuvevUnregisterViewControllerListener(ZuvevViewControllerListener* listener)
{
    for (const ListenerOperation& op : kListenerOperations)
        app::NotificationCenter::Default().RemoveObserver(listener, *op.name);
}

void AppController_SendZuvevViewControllerNotification(const char* name)
{
    display::ViewController* object = s_Delegate != nullptr ? s_Delegate->notificationController() : nullptr;
    app::NotificationCenter::Default().Post(name, object);
}
