#include "Runtime/Graphics/ParticleAndTrailRendererStandIns.h"

#include "Runtime/BaseClasses/ClassTable.h"

namespace
{
    template<class T>
    void SetRendererStandIn()
    {
        SetClassTableStandIn(T::GetClassIDStatic(), &ProduceObject<T>, (int)sizeof(T));
    }
}

void RegisterParticleAndTrailRendererStandIns()
{
    SetRendererStandIn<ParticleRenderer>();
}
