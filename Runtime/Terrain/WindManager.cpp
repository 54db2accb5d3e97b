#include "Runtime/Terrain/WindManager.h"

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<WindManager> s_WindManager(kMemTerrain, kDefaultMemoryAlignment, kRuntimeStaticInitializeAtSetup, "Wind", "WindManager");
}

WindManager::~WindManager()
{
    while (!m_Zones.empty())
        WindZoneList::erase(*m_Zones.begin());
}

WindManager& WindManager::GetInstance()
{
    return *s_WindManager;
}

Vector3f ComputeAccumulatedWindVector(const AABB& bounds, WindZone::WindZoneMode mode)
{
    Vector3f sum(0.0F, 0.0F, 0.0F);
    WindManager::WindZoneList& zones = WindManager::GetInstance().GetList();
    for (WindManager::WindZoneList::iterator it = zones.begin(); it != zones.end(); ++it)
    {
        const WindZone& zone = *it->GetData();
        Vector4f wind;
        if (zone.mode == mode && zone.ComputeWindVector(bounds, wind))
            sum += Vector3f(wind.x, wind.y, wind.z) * wind.w;
    }
    return sum;
}
