#pragma once
// The platform's touches, headless: a touch is a record shared by reference
// (shared ownership stands in for the platform's retain and release), made by
// the back-end's input or by tests. A view reports the touches that changed
// in one call (a set) with the event they came with, which holds every touch
// of that moment, changed or not.
//
// Threads: main thread.

#include <memory>
#include <vector>

#include "Platform/Display/PlatformDisplay.h"

struct ZuvevTouch
{
    enum Phase { kBegan = 0, kMoved = 1, kStationary = 2, kEnded = 3, kCancelled = 4 };
    enum Type { kDirect = 0, kIndirect = 1, kStylus = 2 };

    display::View* view = nullptr;         // the view the touch belongs to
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

// The touches one call reports, and the event of all touches they came with.
typedef std::vector<ZuvevTouchRef> ZuvevTouchSet;
struct ZuvevTouchEvent
{
    ZuvevTouchSet allTouches;
};

// The location (or the previous location) of a touch in another view's points,
// through window coordinates (each view's origin there is the sum of its and
// its superviews' frame origins). The precise locations of a stylus equal
// these here.
void ZuvevTouchLocationInView(const ZuvevTouch& touch, const display::View* view, bool previous, float& x, float& y);
