#pragma once
// A simulation event callback that keeps every event it is given, copied out
// of the kit's buffers (which live only for the call), for tests.

#include "Platform/Physics3D/PhysX.h"

#include <vector>

namespace physx
{
class RecordingSimulationEventCallback : public PxSimulationEventCallback
{
public:
    struct Contact
    {
        PxContactPairHeader header;
        PxShape* shapes[2];
        PxPairFlags events;
        PxContactPairFlags flags;
        std::vector<PxContactPairPoint> points;
    };

    void onConstraintBreak(PxConstraintInfo* constraints, PxU32 count) override
    {
        breaks.insert(breaks.end(), constraints, constraints + count);
    }
    void onWake(PxActor**, PxU32) override {}
    void onSleep(PxActor**, PxU32) override {}
    void onContact(const PxContactPairHeader& header, const PxContactPair* pairs, PxU32 count) override
    {
        for (PxU32 i = 0; i < count; ++i)
        {
            Contact c{header, {pairs[i].shapes[0], pairs[i].shapes[1]}, pairs[i].events, pairs[i].flags, {}};
            c.points.resize(pairs[i].contactCount);
            c.points.resize(pairs[i].extractContacts(c.points.data(), pairs[i].contactCount));
            contacts.push_back(c);
        }
    }
    void onTrigger(PxTriggerPair* pairs, PxU32 count) override { triggers.insert(triggers.end(), pairs, pairs + count); }

    void Clear()
    {
        contacts.clear();
        triggers.clear();
        breaks.clear();
    }

    std::vector<Contact> contacts;
    std::vector<PxTriggerPair> triggers;
    std::vector<PxConstraintInfo> breaks;
};
} // namespace physx
