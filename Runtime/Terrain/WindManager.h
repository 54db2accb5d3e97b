#pragma once
// The list of the wind zones that blow, and the wind they sum to over a box.
// A process-wide singleton made when the runtime starts.
//
// Threads: the list changes on the main thread only, never while particle
// update jobs run (they read the zones).

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/WindZone.h"

class AABB;

class WindManager
{
public:
    typedef List<ListNode<WindZone> > WindZoneList;

    ~WindManager();

    static WindManager& GetInstance();
    WindZoneList& GetList() { return m_Zones; }

private:
    WindZoneList m_Zones;
};

// The sum of direction × strength over the listed zones of the mode that
// reach the box, in list order.
Vector3f ComputeAccumulatedWindVector(const AABB& bounds, WindZone::WindZoneMode mode);
