#pragma once
// A contact report of any number of points, built by a test and handed to a
// simulation event callback as the kit would hand it over inside
// fetchResults: for testing what the engine records of a report.

#include "Platform/Physics3D/PhysX.h"

#include <vector>

namespace physx
{
class ScriptedContactReport
{
public:
    ScriptedContactReport(PxRigidActor* actor0, PxShape* shape0, PxRigidActor* actor1, PxShape* shape1, PxPairFlags events)
    {
        m_Header.actors[0] = actor0;
        m_Header.actors[1] = actor1;
        m_Pair.shapes[0] = shape0;
        m_Pair.shapes[1] = shape1;
        m_Pair.events = events;
    }

    // Adds one point; the impulse is the normal times impulseMagnitude.
    ScriptedContactReport& AddPoint(const PxVec3& position, const PxVec3& normal, PxReal impulseMagnitude = 0,
                                    PxReal separation = 0)
    {
        PxContactPairPoint p;
        p.position = position;
        p.normal = normal;
        p.impulse = normal * impulseMagnitude;
        p.separation = separation;
        m_Points.push_back(p);
        m_Pair.flags |= PxContactPairFlag::eINTERNAL_HAS_IMPULSES;
        return *this;
    }
    ScriptedContactReport& SetHeaderFlags(PxContactPairHeaderFlags flags)
    {
        m_Header.flags = flags;
        return *this;
    }
    ScriptedContactReport& SetPairFlags(PxContactPairFlags flags)
    {
        m_Pair.flags = flags;
        return *this;
    }

    void DeliverTo(PxSimulationEventCallback& callback)
    {
        m_Pair.contactPoints = m_Points.empty() ? nullptr : m_Points.data();
        m_Pair.contactCount = PxU32(m_Points.size());
        callback.onContact(m_Header, &m_Pair, 1);
    }

private:
    PxContactPairHeader m_Header;
    PxContactPair m_Pair;
    std::vector<PxContactPairPoint> m_Points;
};
} // namespace physx
