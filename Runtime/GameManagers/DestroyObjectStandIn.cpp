#include "Runtime/GameManagers/DestroyObjectStandIn.h"

#include "Runtime/BaseClasses/InstanceID.h"

void DestroyObjectHighLevel(Object* object, bool)
{
    DestroySingleObject(object);
}
