#pragma once
// The engine-wide raycast interface over the main physics scene, for the
// modules that must not depend on physics (the camera's script raycast,
// particle collision, the UI's physics raycaster). Stateless: the single and
// all-hits rays are the physics manager's queries; the batch keeps its state
// in temporary arrays.
//
// Threads: main thread.

#include "Runtime/Interfaces/IRaycast.h"

class PhysXRaycast : public IRaycast
{
public:
    int BatchIntersect(const dynamic_array<BatchedRaycast>& raycasts, dynamic_array<BatchedRaycastResult>& results, int layerMask,
                       bool includeDynamic, int maxShapes, int queryTriggerInteraction, bool acceptTouching) override;
    bool Raycast(const Ray& ray, float distance, int layerMask, int queryTriggerInteraction, RaycastHit& hit) override;
    void RaycastAll(const Ray& ray, float distance, int layerMask, int queryTriggerInteraction, dynamic_array<RaycastHit>& hits) override;
    Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit& hit) override;

    // Installs the process's one object with SetRaycastInterface when no
    // interface is installed; the physics manager's class initialisation calls it.
    static void InitializeClass();
    // Installs none, when the installed interface is this module's.
    static void CleanupClass();
};
