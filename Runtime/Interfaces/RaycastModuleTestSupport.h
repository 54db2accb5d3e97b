#pragma once
// Shared by the tests and benchmarks whose 3D raycast double answers only the
// single ray query: the batched query and the all-hits query find nothing.

#include "Runtime/Interfaces/IRaycast.h"

class RayQueryRaycast : public IRaycast
{
public:
    int BatchIntersect(const dynamic_array<BatchedRaycast>&, dynamic_array<BatchedRaycastResult>&, int, bool, int, int, bool) override { return 0; }
    void RaycastAll(const Ray&, float, int, int, dynamic_array<RaycastHit>&) override {}
};
