#pragma once
// Registration of the virtual input's classes in the image.

struct Vu2RidImage;

namespace CameraRigsAndInput
{
    // The script namespace of the virtual input's classes.
    inline constexpr const char kCrossPlatformInputNamespace[] = "CrossPlatformInput";

    // Registers the virtual input, its inputs and the on-screen controls.
    void RegisterCrossPlatformInputClasses(Vu2RidImage* image);
}
