#include "Runtime/Misc/PlayerClasses.h"

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Network/NetworkManagerStandIn.h"
#include "Runtime/Scripting/Bindings/AnimationBindingsStandIn.h"
#include "Runtime/Shaders/Material.h"

void RegisterPlayerStandIns()
{
    RegisterNetworkManagerStandIn();
    RegisterAnimationStandIn();
}

bool IsClassLeftOutOfThePlayer(int classID)
{
    return classID == 184;
}
