#include "Runtime/Camera/LightingStandIn.h"

ReflectionProbe* FindProbeFromAnchor(Transform* anchor, const AABB& worldBounds)
{
    return nullptr;
}
