// Affine transforms, the root view controller's appearance callbacks,
// presented controllers, layout and snapshots.
#include "Platform/Display/ViewController.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
std::vector<std::string> s_Events;

class LoggingController : public display::ViewController
{
public:
    explicit LoggingController(std::string name) : m_Name(std::move(name)) {}
    void ViewWillAppear(bool) override { s_Events.push_back(m_Name + " willAppear"); }
    void ViewDidAppear(bool) override { s_Events.push_back(m_Name + " didAppear"); }
    void ViewWillDisappear(bool) override { s_Events.push_back(m_Name + " willDisappear"); }
    void ViewDidDisappear(bool) override { s_Events.push_back(m_Name + " didDisappear"); }
    void ViewDidLayoutSubviews() override { s_Events.push_back(m_Name + " didLayout"); }

private:
    std::string m_Name;
};

class LoggingView : public display::View
{
public:
    using View::View;
    void LayoutSubviews() override { s_Events.push_back("layout"); }
};

void ExpectNear(const display::AffineTransform& t, double a, double b, double c, double d)
{
    EXPECT_NEAR(t.a, a, 1e-12);
    EXPECT_NEAR(t.b, b, 1e-12);
    EXPECT_NEAR(t.c, c, 1e-12);
    EXPECT_NEAR(t.d, d, 1e-12);
}
}

TEST(AffineTransform, RotationsComposeAndInvert)
{
    const display::AffineTransform quarter = display::AffineTransform::Rotation(M_PI / 2);
    ExpectNear(quarter, 0, 1, -1, 0);
    ExpectNear(quarter.Concat(quarter), -1, 0, 0, -1);
    ExpectNear(quarter.Concat(quarter.Inverted()), 1, 0, 0, 1);
    // Translations follow the rotation applied after them.
    display::AffineTransform moved;
    moved.tx = 3;
    const display::AffineTransform both = moved.Concat(quarter);
    EXPECT_NEAR(both.tx, 0, 1e-12);
    EXPECT_NEAR(both.ty, 3, 1e-12);
    // A transform without an inverse stays as it is.
    const display::AffineTransform zero{ 0, 0, 0, 0, 1, 2 };
    EXPECT_EQ(zero, zero.Inverted());
}

TEST(ViewController, RootControllerSwitchCallsAppearanceInOrderAndMovesTheView)
{
    s_Events.clear();
    display::Window window({ 0, 0, 10, 10 });
    display::View view({ 0, 0, 10, 10 });
    LoggingController first("first"), second("second");
    first.SetView(&view);
    window.SetRootViewController(&first);
    EXPECT_EQ(&view, window.RootView());
    second.SetView(&view);
    first.SetView(nullptr);
    window.SetRootViewController(&second);
    window.SetRootViewController(&second);  // no change, no callbacks
    EXPECT_EQ(&view, window.RootView());
    EXPECT_EQ(&second, window.RootViewController());
    // Will-disappear of the old comes before will-appear of the new.
    EXPECT_EQ((std::vector<std::string>{ "first willAppear", "first didAppear", "first willDisappear", "second willAppear",
                                         "first didDisappear", "second didAppear" }),
              s_Events);
}

TEST(ViewController, WindowAndRootControllerMayGoInEitherOrder)
{
    display::View view({ 0, 0, 10, 10 });
    auto controller = std::make_unique<display::ViewController>();
    controller->SetView(&view);
    {
        display::Window window({ 0, 0, 10, 10 });
        window.SetRootViewController(controller.get());
        EXPECT_EQ(&window, controller->GetWindow());
    }
    EXPECT_EQ(nullptr, controller->GetWindow());

    display::Window window({ 0, 0, 10, 10 });
    window.SetRootViewController(controller.get());
    controller.reset();
    EXPECT_EQ(nullptr, window.RootViewController());
    window.SetRootViewController(nullptr);  // nothing left to tell
}

TEST(ViewController, PresentedControllersStackAndDismissFromAnyLevel)
{
    s_Events.clear();
    LoggingController root("root"), a("a"), b("b");
    root.PresentViewController(&a);
    root.PresentViewController(&b);  // goes on top of a
    EXPECT_EQ(&a, root.PresentedViewController());
    EXPECT_EQ(&b, a.PresentedViewController());
    EXPECT_EQ(&a, b.PresentingViewController());
    root.PresentViewController(&a);  // already presented: ignored
    root.DismissViewController();
    EXPECT_EQ(nullptr, root.PresentedViewController());
    EXPECT_EQ(nullptr, b.PresentingViewController());
    EXPECT_EQ((std::vector<std::string>{ "a willAppear", "a didAppear", "b willAppear", "b didAppear", "b willDisappear", "b didDisappear",
                                         "a willDisappear", "a didDisappear" }),
              s_Events);
}

TEST(View, BoundsChangesAskForOneLayoutAndSnapshotsKeepThePicture)
{
    s_Events.clear();
    LoggingView view({ 5, 5, 20, 30 }, display::View::kRendering);
    view.LayoutIfNeeded();
    view.LayoutIfNeeded();
    view.SetBounds({ 0, 0, 20, 30 });  // same size: no layout
    view.LayoutIfNeeded();
    view.SetBounds({ 0, 0, 30, 20 });
    EXPECT_EQ((display::Rect{ 5, 5, 20, 30 }), view.Frame());
    view.LayoutIfNeeded();
    EXPECT_EQ(2u, s_Events.size());
    EXPECT_EQ(30 * 1, view.Layer()->PixelWidth());

    view.Layer()->Show(1, 1, { 1, 2, 3, 4 });
    std::unique_ptr<display::View> snapshot = view.SnapshotView();
    view.Layer()->Show(1, 1, { 9, 9, 9, 9 });
    EXPECT_EQ((std::vector<uint8_t>{ 1, 2, 3, 4 }), snapshot->Layer()->ShownImage().pixels);
    EXPECT_EQ(view.Bounds(), snapshot->Bounds());
}
