#include "Runtime/Terrain/WindZone.h"

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"

WindZone::WindZone(MemLabelIdentifier label, ObjectCreationMode creationMode)
    : Zuvev::Component(label, creationMode), mode(Directional), radius(20.0F), mainStrength(1.0F), pulseMagnitude(0.5F), pulseFrequency(0.01F),
      m_Node(this)
{
}

WindZone::~WindZone()
{
    m_Node.RemoveFromList();
}

bool WindZone::ComputeWindVector(const AABB& bounds, Vector4f& wind) const
{
    const Transform& transform = GetGameObject().GetComponentTransform();
    Vector3f direction;
    if (mode == Directional)
        direction = NormalizeSafe(transform.TransformDirection(Vector3f(0.0F, 0.0F, 1.0F)));
    else
    {
        const Vector3f position = transform.GetPosition();
        if (!(1.0F - CalculateSqrDistance(position, bounds) / (radius * radius) > 0.0F))
            return false;
        // Towards a point half an extent above the box's centre.
        const Vector3f target = bounds.GetCenter() + Vector3f(0.0F, bounds.GetExtent().y * 0.5F, 0.0F);
        direction = NormalizeSafe(target - position);
    }
    wind = Vector4f(direction.x, direction.y, direction.z, mainStrength);
    return true;
}
