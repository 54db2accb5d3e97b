#pragma once
// The car, its effects, the game camera, the scenery strips and the scene
// utilities, registered into the game's image (RegisterGameAssembly).

struct Vu2RidImage;

namespace Game
{
    // Registers each class after the types its fields use.
    void RegisterCarAndCameraClasses(Vu2RidImage* image, const char* nameSpace);
}
