#include "Runtime/Misc/ComponentStandIns.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"


namespace
{
    template<typename T>
    void SetStandIn()
    {
        SetClassTableStandIn(T::GetClassIDStatic(), &ProduceObject<T>, (int)sizeof(T));
    }
}

void RegisterComponentStandIns()
{
    SetStandIn<Collider>();
}
