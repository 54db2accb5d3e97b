#include "Runtime/Misc/PlayerClasses.h"

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Shaders/Material.h"

void RegisterPlayerStandIns() {}

bool IsClassLeftOutOfThePlayer(int classID)
{
    return classID >= 184 && classID <= 186;
}
