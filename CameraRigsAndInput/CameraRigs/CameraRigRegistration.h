#pragma once
// Registration of the camera rigs' classes in the image.

struct Vu2RidImage;

namespace CameraRigsAndInput
{
    // Registers the camera rigs, after the virtual input they read.
    void RegisterCameraRigClasses(Vu2RidImage* image);
}
