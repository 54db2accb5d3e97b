#pragma once
// Shared by the effector tests: a static zone (a trigger collider used by
// an effector of the given class) and bodies that touch it, with the forces
// one contact update leaves on a body.

#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DSceneTestSupport.h"

class Effector2DTest : public Physics2DSceneTest
{
protected:
    // A static game object with a trigger collider of class Shape used by an
    // effector of class Effector (both named by their class names).
    template<class Effector, class Shape = CircleCollider2D>
    Effector& MakeZone(const char* effectorClass, const Vector3f& position, float size)
    {
        Zuvev::GameObject& zone = Track(CreateGameObject("Zone", "Transform", nullptr));
        zone.GetComponentTransform().SetPosition(position);
        Shape& shape = *static_cast<Shape*>(AddComponent(zone, Shape::GetClassIDStatic() == CircleCollider2D::GetClassIDStatic() ? "CircleCollider2D" : "BoxCollider2D", nullptr));
        SetSize(shape, size);
        shape.m_IsTrigger = true;
        shape.m_UsedByEffector = true;
        shape.RecreateCollider(false, nullptr);
        return *static_cast<Effector*>(AddComponent(zone, effectorClass, nullptr));
    }

    // A dynamic body without gravity carrying a collider of class Shape.
    template<class Shape = BoxCollider2D>
    Rigidbody2D& MakeToucher(const Vector3f& position, float size = 1.0F)
    {
        Rigidbody2D& body = MakeBody(position, nullptr, Shape::GetClassIDStatic() == CircleCollider2D::GetClassIDStatic() ? "CircleCollider2D" : "BoxCollider2D");
        body.SetGravityScale(0.0F);
        Shape& shape = *body.GetGameObject().QueryComponent<Shape>();
        SetSize(shape, size);
        shape.RecreateCollider(false, nullptr);
        return body;
    }

    // The force and torque one contact update of the effector leaves on the body.
    struct Push
    {
        b2Vec2 force;
        float torque;
    };
    static Push UpdateOnce(Effector2D& effector, Rigidbody2D& body, float timeStep = 0.02F)
    {
        b2Body& solverBody = *body.GetBody();
        solverBody.m_force.SetZero();
        solverBody.m_torque = 0.0F;
        effector.ContactUpdateCallback(timeStep);
        return Push{ solverBody.m_force, solverBody.m_torque };
    }

private:
    static void SetSize(CircleCollider2D& circle, float size) { circle.m_Radius = size; }
    static void SetSize(BoxCollider2D& box, float size) { box.m_Size = Vector2f(size, size); }
};
