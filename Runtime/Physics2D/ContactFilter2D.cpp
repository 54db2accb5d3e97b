#include "Runtime/Physics2D/ContactFilter2D.h"

#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
    // An effector's mask decides in place of the layer matrix.
    bool UsesColliderMask(const Collider2D& collider)
    {
        return collider.GetUsedByEffector() && collider.GetEffector() != nullptr && collider.GetEffector()->GetUseColliderMask();
    }
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const Collider2D* a = static_cast<const Collider2D*>(fixtureA->GetUserData());
    const Collider2D* b = static_cast<const Collider2D*>(fixtureB->GetUserData());
    if (a == nullptr || b == nullptr)
        return b2ContactFilter::ShouldCollide(fixtureA, fixtureB);
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody && !fixtureA->IsSensor() &&
        !fixtureB->IsSensor())
        return false;
    if (!a->GetEnabled() || !b->GetEnabled())
        return false;
    if (UsesColliderMask(*a) || UsesColliderMask(*b))
    {
        if (!Effector2D::CheckEffectorColliderMask(a, b))
            return false;
    }
    else
    {
        const Zuvev::GameObject* objectA = a->GetGameObjectPtr();
        const Zuvev::GameObject* objectB = b->GetGameObjectPtr();
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        if (settings != nullptr && objectA != nullptr && objectB != nullptr &&
            settings->GetIgnoreLayerCollision((int)objectA->GetLayer(), (int)objectB->GetLayer()))
            return false;
    }
    const Physics2DManager* manager = GetPhysicsManager2D();
    return manager == nullptr || !manager->GetIgnoreCollision(a, b);
}
