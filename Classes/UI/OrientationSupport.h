#pragma once
// Screen orientations of the engine and interface orientations of the
// platform, and the content transforms between them. The engine's codes: 0
// unknown, 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape
// right; the platform's interface orientations carry the same numbers (its
// landscape names are swapped), so conversion is the identity for 0 to 4.
//
// Threads: main thread.

#include "Platform/Display/PlatformDisplay.h"

namespace display
{
    class ViewController;
}

// 0 to 4 as they are; anything else is portrait (1).
int ConvertToIosScreenOrientation(int orientation);
int ConvertToZuvevScreenOrientation(int orientation);

// The controller's interface orientation as an engine code.
int UIViewControllerOrientation(const display::ViewController& controller);

// The content's rotation for an engine orientation: portrait identity, upside
// down pi, landscape left pi/2, landscape right -pi/2, anything else identity.
display::AffineTransform TransformForOrientation(int orientation);
// The inverse of the transform for `from`, then the transform for `to`.
display::AffineTransform TransformBetweenOrientations(int from, int to);

// The engine orientation the content shows after `transform` turned it: the
// rotation rounded to whole degrees must be 0, 90, -90 or +-180 (else a fatal
// assertion); 0 keeps the orientation, and an orientation outside 1 to 4 is
// kept with "rotation unhandled: %d\n" printed.
int OrientationAfterTransform(int orientation, const display::AffineTransform& transform);

// Turns `view` to show content for engine orientation `orientation` inside
// `controller`: its transform and the bounds that transform gives.
void OrientView(const display::ViewController& controller, display::View& view, int orientation);
