#include "Runtime/Misc/LightStandIn.h"

#include "Runtime/BaseClasses/ClassTable.h"

void RegisterLightStandIn()
{
    SetClassTableStandIn(Light::GetClassIDStatic(), &ProduceObject<Light>, (int)sizeof(Light));
}
