#include "Runtime/Physics2D/BuoyancyEffector2D.h"

#include <algorithm>
#include <cmath>

#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Common/b2Settings.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
    const float kMaxValue = 1000000.0F;
    const float kMaxFlowAngle = 359.9999F;
    const float kEpsilon = 1.1920929e-7F;
    const float kSmallestNormal = 1.1754944e-38F;
    const float kDegToRad = 0.017453292F;
    const float kPi = 3.1415927F;

    // A NaN (a script's, or stored) counts as 0.
    float Clamp(float value, float low, float high)
    {
        if (std::isnan(value))
            value = 0.0F;
        return value < low ? low : (value > high ? high : value);
    }

    b2Vec2 VelocityAt(const b2Body& body, const b2Vec2& point)
    {
        return body.GetLinearVelocity() + b2Cross(body.GetAngularVelocity(), point - body.GetWorldCenter());
    }

}

float CalculateCircleSubmergedArea(const b2Transform& xf, const b2CircleShape& circle, float surfaceY, b2Vec2& centroid)
{
    const b2Vec2 centre = b2Mul(xf, circle.m_p);
    const float radius = circle.m_radius;
    const float depth = surfaceY - centre.y;
    if (depth < kSmallestNormal - radius)
        return 0.0F;
    if (radius < depth)
    {
        centroid = centre;
        return kPi * radius * radius;
    }
    const float chord = radius * radius - depth * depth;
    const float area = radius * radius * (float)(std::asin((double)depth / (double)radius) + 1.5707963267948966) + depth * std::sqrt(chord);
    if (!(area > 0.0F))
        return 0.0F;
    centroid.Set(centre.x, centre.y - (2.0F / 3.0F) * std::pow(chord, 1.5F) / area);
    return area;
}

float CalculatePolygonSubmergedArea(const b2Transform& xf, const b2Fixture& fixture, float surfaceY, b2Vec2& centroid)
{
    const b2PolygonShape& polygon = *static_cast<const b2PolygonShape*>(fixture.GetShape());
    const int32 count = polygon.m_count;
    // The surface in the shape's own frame.
    const b2Vec2 normal = b2MulT(xf.q, b2Vec2(0.0F, 1.0F));
    const float offset = surfaceY - xf.p.y;

    float depths[b2_maxPolygonVertices];
    int32 diveCount = 0;
    int32 entry = -1;
    int32 exit = -1;
    bool lastUnder = false;
    for (int32 i = 0; i < count; ++i)
    {
        depths[i] = b2Dot(normal, polygon.m_vertices[i]) - offset;
        const bool under = depths[i] < -kEpsilon;
        if (i > 0 && under != lastUnder)
        {
            if (under)
                entry = i - 1;
            else
                exit = i - 1;
            ++diveCount;
        }
        lastUnder = under;
    }
    if (diveCount == 0)
    {
        if (!lastUnder)
            return 0.0F;
        const b2MassData& mass = fixture.GetMassData();
        centroid = b2Mul(xf, mass.center);
        return mass.area;
    }
    if (diveCount == 1)
    {
        if (entry == -1)
            entry = count - 1;
        else
            exit = count - 1;
    }
    const int32 entryNext = (entry + 1) % count;
    const int32 exitNext = (exit + 1) % count;
    const float entryLambda = -depths[entry] / (depths[entryNext] - depths[entry]);
    const float exitLambda = -depths[exit] / (depths[exitNext] - depths[exit]);
    const b2Vec2 entryPoint = (1.0F - entryLambda) * polygon.m_vertices[entry] + entryLambda * polygon.m_vertices[entryNext];
    const b2Vec2 exitPoint = (1.0F - exitLambda) * polygon.m_vertices[exit] + exitLambda * polygon.m_vertices[exitNext];

    // A fan from the entry point over the submerged vertices to the exit point.
    float area = 0.0F;
    b2Vec2 sum(0.0F, 0.0F);
    b2Vec2 p2 = polygon.m_vertices[entryNext];
    int32 i = entryNext;
    while (i != exitNext)
    {
        i = (i + 1) % count;
        const b2Vec2 p3 = i == exitNext ? exitPoint : polygon.m_vertices[i];
        const float triangle = 0.5F * b2Cross(p2 - entryPoint, p3 - entryPoint);
        area += triangle;
        sum += (triangle / 3.0F) * (entryPoint + p2 + p3);
        p2 = p3;
    }
    if (area != 0.0F)
        centroid = b2Mul(xf, (1.0F / area) * sum);
    return area;
}

BuoyancyEffector2D::BuoyancyEffector2D(MemLabelIdentifier label, ObjectCreationMode mode) : Effector2D(label, mode) {}

void BuoyancyEffector2D::ContactUpdateCallback(float timeStep)
{
    const float random = DrawRandom();
    const float flowAngle = m_FlowAngle * kDegToRad;
    const float flowMagnitude = m_FlowMagnitude + m_FlowVariation * random;
    const b2Vec2 flow(std::cos(flowAngle) * flowMagnitude, std::sin(flowAngle) * flowMagnitude);

    const Transform* transform = QueryComponentTransform();
    const float surfaceY = transform != nullptr ? transform->GetPosition().y + transform->GetWorldScaleLossy().y * m_SurfaceLevel : m_SurfaceLevel;
    const Vector2f gravity = GetPhysics2DGravity();
    const float linearTolerance = b2_linearSleepTolerance * b2_linearSleepTolerance;
    const float angularTolerance = b2_angularSleepTolerance * b2_angularSleepTolerance;

    for (const EffectorContact& contact : GetContacts())
    {
        b2Body& other = *contact.m_OtherBody;
        const b2Fixture& fixture = *contact.m_OtherFixture;
        if (other.GetType() != b2_dynamicBody || fixture.IsSensor() || fixture.GetMassData().area == 0.0F)
            continue;
        const Rigidbody2D* rigidbody = static_cast<const Rigidbody2D*>(other.GetUserData());
        if (rigidbody != nullptr && rigidbody->GetUseAutoMass() && fixture.GetDensity() == 0.0F)
            continue;

        b2Vec2 centroid(0.0F, 0.0F);
        float area = 0.0F;
        if (fixture.GetType() == b2Shape::e_polygon)
            area = CalculatePolygonSubmergedArea(other.GetTransform(), fixture, surfaceY, centroid);
        else if (fixture.GetType() == b2Shape::e_circle)
            area = CalculateCircleSubmergedArea(other.GetTransform(), *static_cast<const b2CircleShape*>(fixture.GetShape()), surfaceY, centroid);
        if (!(area >= kEpsilon))
            continue;

        const float gravityScale = rigidbody != nullptr ? rigidbody->GetGravityScale() : other.GetGravityScale();
        const float weight = m_Density * area * gravityScale;
        const b2Vec2 buoyancy = area * flow - b2Vec2(gravity.x * weight, gravity.y * weight);
        const b2Vec2 relative = VelocityAt(other, centroid) - VelocityAt(*contact.m_EffectorBody, centroid);
        const float drag = std::min(other.GetMass() / timeStep, area * m_LinearDrag);
        const b2Vec2 force = buoyancy - drag * relative;
        if (force.LengthSquared() > linearTolerance)
        {
            other.SetAwake(true);
            other.m_force += force;
            other.m_torque += b2Cross(centroid - other.GetWorldCenter(), force);
        }

        const float torque = other.GetAngularVelocity() * std::min(other.GetInertia() / timeStep, area * m_AngularDrag);
        if (torque * torque > angularTolerance)
        {
            other.SetAwake(true);
            other.m_torque -= torque;
        }
    }
}

void BuoyancyEffector2D::Reset()
{
    Effector2D::Reset();
    m_SurfaceLevel = 0.0F;
    m_Density = 2.0F;
    m_LinearDrag = 5.0F;
    m_AngularDrag = 5.0F;
    m_FlowAngle = 0.0F;
    m_FlowMagnitude = 0.0F;
    m_FlowVariation = 0.0F;
}

void BuoyancyEffector2D::CheckConsistency()
{
    Effector2D::CheckConsistency();
    m_SurfaceLevel = Clamp(m_SurfaceLevel, -kMaxValue, kMaxValue);
    m_Density = Clamp(m_Density, 0.0F, kMaxValue);
    m_LinearDrag = Clamp(m_LinearDrag, 0.0F, kMaxValue);
    m_AngularDrag = Clamp(m_AngularDrag, 0.0F, kMaxValue);
    m_FlowAngle = Clamp(m_FlowAngle, -kMaxFlowAngle, kMaxFlowAngle);
    m_FlowMagnitude = Clamp(m_FlowMagnitude, -kMaxValue, kMaxValue);
    m_FlowVariation = Clamp(m_FlowVariation, -kMaxValue, kMaxValue);
}

Object* BuoyancyEffector2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<BuoyancyEffector2D>(label, mode);
}

void BuoyancyEffector2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Effector2D::GetClassIDStatic()) == nullptr)
        Effector2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Effector2D::GetClassIDStatic(), "BuoyancyEffector2D", (int)sizeof(BuoyancyEffector2D),
                          &BuoyancyEffector2D::PRODUCE, false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(BuoyancyEffector2D)

void RegisterClass_BuoyancyEffector2D()
{
    RegisterInitializeClassCallback(BuoyancyEffector2D::GetClassIDStatic(), &BuoyancyEffector2D::RegisterClass, nullptr, nullptr, nullptr);
}
