#pragma once
// The headless shell's engine view and its touches. A view is a plain record
// (bounds in points, its origin in the window, the multiple-touch flag, a
// trait collection); a platform touch is a record too, shared by reference
// (shared ownership stands in for the platform's retain and release). Tests
// and the headless driver make the touches.
//
// Threads: main thread.

#include <memory>

struct ZuvevTraitCollection
{
    enum { kForceTouchUnknown = 0, kForceTouchUnavailable = 1, kForceTouchAvailable = 2 };
    int forceTouchCapability = kForceTouchUnavailable;  // this host has no force touch
};

struct ZuvevView
{
    float originX = 0.0F, originY = 0.0F;  // the view's top-left corner in window points
    float width = 0.0F, height = 0.0F;     // bounds in points; 0 before the first layout
    bool multipleTouchEnabled = false;
    ZuvevTraitCollection traitCollection;
};

struct ZuvevTouch
{
    enum Phase { kBegan = 0, kMoved = 1, kStationary = 2, kEnded = 3, kCancelled = 4 };
    enum Type { kDirect = 0, kIndirect = 1, kStylus = 2 };

    ZuvevView* view = nullptr;             // the view the touch belongs to
    int phase = kBegan;
    int type = kDirect;                    // stylus touches never occur on this host
    float x = 0.0F, y = 0.0F;              // location in its view, points, top-left origin
    float previousX = 0.0F, previousY = 0.0F;
    int tapCount = 1;
    double timestamp = 0.0;                // seconds
    float force = 0.0F, maximumPossibleForce = 0.0F;
    float majorRadius = 0.0F, majorRadiusTolerance = 0.0F;
    float altitudeAngle = 0.0F, azimuthAngle = 0.0F;
};
typedef std::shared_ptr<ZuvevTouch> ZuvevTouchRef;

// The location (or the previous location) of a touch in another view's points,
// through window coordinates. The precise locations of a stylus equal these here.
void ZuvevTouchLocationInView(const ZuvevTouch& touch, const ZuvevView* view, bool previous, float& x, float& y);

// The engine's view, one per process.
ZuvevView* ZuvevGetGLView();

// Asks the shell to re-evaluate automatic rotation against the enabled
// orientations. The headless shell only counts the calls.
void ZuvevNotifyAutoOrientationChange();
int GetAutoOrientationChangeNotifyCount();
