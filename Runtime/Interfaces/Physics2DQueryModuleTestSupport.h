#pragma once
// Shared by the tests and benchmarks whose 2D physics double answers only the
// ray query: the step, the interpolation, the collision conversion and the
// batched query do nothing and answer null or 0.

#include "Runtime/Interfaces/IPhysics2D.h"

class RayQueryPhysics2D : public IPhysics2D
{
public:
    void FixedUpdate() override {}
    void DynamicUpdate() override {}
    ScriptingObjectPtr ConvertCollision2DToScripting(Collision2D&) override { return nullptr; }
    int BatchIntersect(const dynamic_array<BatchedRaycast>&, dynamic_array<BatchedRaycastResult>&, unsigned, int) override { return 0; }
};
