#include "Game/CarAndCameraRegistration.h"

#include "Game/Camera/GameCamera.h"
#include "Game/Camera/SceneryCycle.h"
#include "Game/Car/Car.h"
#include "Game/Car/CarEffects.h"
#include "Game/GameTags.h"
#include "Game/Utility/SceneUtilities.h"

namespace Game
{
    void RegisterCarAndCameraClasses(Vu2RidImage* image, const char* nameSpace)
    {
        RegisterGameTags(image, nameSpace);
        RegisterCarClasses(image, nameSpace);
        RegisterCarEffectClasses(image, nameSpace);
        RegisterGameCamera(image, nameSpace);
        RegisterSceneryClasses(image, nameSpace);
        RegisterSceneUtilities(image, nameSpace);
    }
}
