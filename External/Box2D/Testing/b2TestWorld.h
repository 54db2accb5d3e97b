#pragma once
// Scene building for the step and joint tests: a world with gravity (0, -10)
// and one-call bodies with a box, circle or edge fixture.

#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "External/Box2D/Dynamics/b2World.h"

struct b2TestWorld
{
    b2TestWorld() : world(b2Vec2(0.0f, -10.0f)) {}

    b2Body* Body(b2BodyType type, float x, float y, float angle = 0.0f)
    {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        def.angle = angle;
        return world.CreateBody(&def);
    }

    b2Fixture* Box(b2Body* body, float hx, float hy, float density = 1.0f, float friction = 0.6f)
    {
        b2PolygonShape shape;
        shape.SetAsBox(hx, hy);
        return Attach(body, &shape, density, friction);
    }

    b2Fixture* Circle(b2Body* body, float radius, float density = 1.0f, float friction = 0.6f)
    {
        b2CircleShape shape;
        shape.m_radius = radius;
        return Attach(body, &shape, density, friction);
    }

    b2Fixture* Edge(b2Body* body, const b2Vec2& v1, const b2Vec2& v2)
    {
        b2EdgeShape shape;
        shape.Set(v1, v2);
        return Attach(body, &shape, 0.0f, 0.6f);
    }

    b2Fixture* Attach(b2Body* body, const b2Shape* shape, float density, float friction)
    {
        b2FixtureDef def;
        def.shape = shape;
        def.density = density;
        def.friction = friction;
        return body->CreateFixture(&def, true);
    }

    // A static ground box whose top face is at y = 0.
    b2Body* Ground(float halfWidth = 40.0f)
    {
        b2Body* ground = Body(b2_staticBody, 0.0f, -1.0f);
        Box(ground, halfWidth, 1.0f, 0.0f);
        return ground;
    }

    void StepFor(int32 steps, float dt = 1.0f / 60.0f, int32 velocityIterations = 8, int32 positionIterations = 3)
    {
        for (int32 i = 0; i < steps; ++i)
            world.Step(dt, velocityIterations, positionIterations);
    }

    b2World world;
};
