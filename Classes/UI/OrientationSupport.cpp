#include "Classes/UI/OrientationSupport.h"

#include <cmath>
#include <cstdio>

#include "Classes/ShellGlobals.h"
#include "Classes/Zuvev/ShellAssert.h"
#include "Platform/Display/ViewController.h"

int ConvertToIosScreenOrientation(int orientation) { return orientation >= 0 && orientation <= 4 ? orientation : 1; }

int ConvertToZuvevScreenOrientation(int orientation) { return orientation >= 0 && orientation <= 4 ? orientation : 1; }

int UIViewControllerOrientation(const display::ViewController& controller)
{
    return ConvertToZuvevScreenOrientation(controller.InterfaceOrientation());
}

display::AffineTransform TransformForOrientation(int orientation)
{
    switch (orientation)
    {
        case 2: return display::AffineTransform::Rotation(M_PI);
        case 3: return display::AffineTransform::Rotation(M_PI_2);
        case 4: return display::AffineTransform::Rotation(-M_PI_2);
        default: return display::AffineTransform::Identity();
    }
}

display::AffineTransform TransformBetweenOrientations(int from, int to)
{
    return TransformForOrientation(from).Inverted().Concat(TransformForOrientation(to));
}

int OrientationAfterTransform(int orientation, const display::AffineTransform& transform)
{
    const float degrees = float(std::atan2(transform.b, transform.a) * 180.0 / M_PI);
    const int rotDeg = int(std::lround(degrees));
    ZUVEV_FATAL_CONDITION(rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180);
    if (rotDeg == 0)
        return orientation;
    if (orientation < 1 || orientation > 4)
    {
        std::printf("rotation unhandled: %d\n", rotDeg);
        std::fflush(stdout);
        return orientation;
    }
    static const int kHalfTurn[4] = { 2, 1, 4, 3 };
    static const int kQuarter[4] = { 3, 4, 2, 1 };
    static const int kMinusQuarter[4] = { 4, 3, 1, 2 };
    const int i = orientation - 1;
    if (rotDeg == 90)
        return kQuarter[i];
    if (rotDeg == -90)
        return kMinusQuarter[i];
    return kHalfTurn[i];
}

void OrientView(const display::ViewController& controller, display::View& view, int orientation)
{
    const int current = UIViewControllerOrientation(controller);
    const display::AffineTransform transform =
        _ios80orNewer ? TransformBetweenOrientations(current, orientation) : TransformForOrientation(orientation);
    const display::Size size = view.Bounds().size();
    const display::AffineTransform m = view.Transform().Inverted().Concat(transform);
    view.SetTransform(transform);
    view.SetBounds({ 0.0, 0.0, std::fabs(size.width * m.a + size.height * m.c), std::fabs(size.width * m.b + size.height * m.d) });
}
