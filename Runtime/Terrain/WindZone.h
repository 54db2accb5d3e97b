#pragma once
// A source of wind in the scene: a directional zone blows along its forward
// axis everywhere, a spherical one outward from its position within its
// radius. Zones join the wind manager's list (WindManager.h) while they
// blow; nothing in the player makes them yet (no factory, no stored form).
//
// Threads: main thread; the particle systems' update jobs read listed zones
// while the main thread waits for them, so zones must not change meanwhile.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Vector4.h"

class AABB;

class WindZone : public Zuvev::Component
{
public:
    enum WindZoneMode
    {
        Directional = 0,
        Spherical = 1,
    };

    WindZone(MemLabelIdentifier label, ObjectCreationMode mode);
    ~WindZone() override;

    // Whether the zone reaches the box; the unit direction of its wind with
    // the strength (mainStrength, no pulse, no falloff) in w.
    bool ComputeWindVector(const AABB& bounds, Vector4f& wind) const;

    // The zone's place in the wind manager's list.
    ListNode<WindZone>& GetNode() { return m_Node; }

    int mode;              // a WindZoneMode
    float radius;          // reach of a spherical zone
    float mainStrength;
    float pulseMagnitude;  // amplitude of the strength pulse
    float pulseFrequency;

private:
    ListNode<WindZone> m_Node;
};
