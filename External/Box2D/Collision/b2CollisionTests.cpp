#include <gtest/gtest.h>

#include <cmath>

#include "External/Box2D/Collision/Shapes/b2ChainShape.h"
#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Collision/b2Collision.h"

namespace
{
const float kb2CollisionTol = 1e-4f;

b2Transform At(float x, float y, float angle = 0.0f)
{
    b2Transform xf;
    xf.Set(b2Vec2(x, y), angle);
    return xf;
}

b2CircleShape Circle(float radius, float x = 0.0f, float y = 0.0f)
{
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p.Set(x, y);
    return circle;
}

b2PolygonShape Box(float hx, float hy)
{
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    return box;
}

b2EdgeShape Edge(float x1, float y1, float x2, float y2)
{
    b2EdgeShape edge;
    edge.Set(b2Vec2(x1, y1), b2Vec2(x2, y2));
    return edge;
}

enum PairKind
{
    kCircleCircle,
    kPolygonCircle,
    kPolygonPolygon,
    kEdgeCircle,
    kEdgePolygon,
};

struct NarrowPhaseCase
{
    const char* name;
    PairKind kind;
    const b2Shape* shapeA;
    b2Transform xfA;
    const b2Shape* shapeB;
    b2Transform xfB;
    int32 pointCount;
    b2Manifold::Type type;
    b2Vec2 worldNormal;         // checked when points > 0
    float separation;           // of every point, checked when points > 0
};

b2Manifold Collide(const NarrowPhaseCase& c)
{
    b2Manifold m;
    m.pointCount = -1;
    switch (c.kind)
    {
        case kCircleCircle:
            b2CollideCircles(&m, (const b2CircleShape*)c.shapeA, c.xfA, (const b2CircleShape*)c.shapeB, c.xfB);
            break;
        case kPolygonCircle:
            b2CollidePolygonAndCircle(&m, (const b2PolygonShape*)c.shapeA, c.xfA, (const b2CircleShape*)c.shapeB, c.xfB);
            break;
        case kPolygonPolygon:
            b2CollidePolygons(&m, (const b2PolygonShape*)c.shapeA, c.xfA, (const b2PolygonShape*)c.shapeB, c.xfB);
            break;
        case kEdgeCircle:
            b2CollideEdgeAndCircle(&m, (const b2EdgeShape*)c.shapeA, c.xfA, (const b2CircleShape*)c.shapeB, c.xfB);
            break;
        case kEdgePolygon:
            b2CollideEdgeAndPolygon(&m, (const b2EdgeShape*)c.shapeA, c.xfA, (const b2PolygonShape*)c.shapeB, c.xfB);
            break;
    }
    return m;
}

TEST(NarrowPhase, NarrowPhase_ShapePairTable_PointCountsNormalsAndSeparations)
{
    const float r = b2_polygonRadius;
    b2CircleShape unit = Circle(1.0f);
    b2CircleShape half = Circle(0.5f);
    b2PolygonShape box = Box(1.0f, 1.0f);
    b2PolygonShape wide = Box(2.0f, 0.5f);
    b2PolygonShape small = Box(0.5f, 0.5f);
    b2EdgeShape ground = Edge(-5, 0, 5, 0);

    const NarrowPhaseCase cases[] = {
        { "circles overlapping", kCircleCircle, &unit, At(0, 0), &unit, At(1.5f, 0), 1, b2Manifold::e_circles, b2Vec2(1, 0), -0.5f },
        { "circles touching exactly", kCircleCircle, &unit, At(0, 0), &unit, At(2.0f, 0), 1, b2Manifold::e_circles, b2Vec2(1, 0), 0.0f },
        { "circles apart", kCircleCircle, &unit, At(0, 0), &unit, At(2.01f, 0), 0, b2Manifold::e_circles, b2Vec2(0, 0), 0.0f },
        { "circle on box face", kPolygonCircle, &box, At(0, 0), &half, At(0, 1.4f), 1, b2Manifold::e_faceA, b2Vec2(0, 1), 0.4f - 0.5f - r },
        { "circle centre inside box", kPolygonCircle, &box, At(0, 0), &half, At(0.2f, 0.9f), 1, b2Manifold::e_faceA, b2Vec2(0, 1), -0.1f - 0.5f - r },
        { "circle at box corner", kPolygonCircle, &box, At(0, 0), &half, At(1.3f, 1.3f), 1, b2Manifold::e_faceA,
          b2Vec2(0.70710677f, 0.70710677f), std::sqrt(0.18f) - 0.5f - r },
        { "circle past box corner", kPolygonCircle, &box, At(0, 0), &half, At(1.4f, 1.4f), 0, b2Manifold::e_faceA, b2Vec2(0, 0), 0.0f },
        { "boxes resting face to face", kPolygonPolygon, &wide, At(0, 0), &box, At(0, 1.49f), 2, b2Manifold::e_faceA, b2Vec2(0, 1), -0.01f - 2 * r },
        { "boxes apart", kPolygonPolygon, &box, At(0, 0), &box, At(0, 2.1f), 0, b2Manifold::e_faceA, b2Vec2(0, 0), 0.0f },
        { "box B's face is the reference", kPolygonPolygon, &small, At(0, 0, 0.05f), &wide, At(0, 0.98f), 2, b2Manifold::e_faceB, b2Vec2(0, 1), 0.0f },
        { "circle on edge", kEdgeCircle, &ground, At(0, 0), &half, At(1, 0.4f), 1, b2Manifold::e_faceA, b2Vec2(0, 1), -0.1f - r },
        { "circle under edge", kEdgeCircle, &ground, At(0, 0), &half, At(1, -0.4f), 1, b2Manifold::e_faceA, b2Vec2(0, -1), -0.1f - r },
        { "circle at edge end", kEdgeCircle, &ground, At(0, 0), &half, At(5.3f, 0.0f), 1, b2Manifold::e_circles, b2Vec2(1, 0), -0.2f - r },
        { "box on edge", kEdgePolygon, &ground, At(0, 0), &box, At(0, 0.99f), 2, b2Manifold::e_faceA, b2Vec2(0, 1), -0.01f - 2 * r },
        { "box above edge", kEdgePolygon, &ground, At(0, 0), &box, At(0, 1.1f), 0, b2Manifold::e_faceA, b2Vec2(0, 0), 0.0f },
    };

    for (const NarrowPhaseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        b2Manifold m = Collide(c);
        ASSERT_EQ(c.pointCount, m.pointCount);
        if (c.pointCount == 0)
            continue;
        EXPECT_EQ(c.type, m.type);

        b2WorldManifold wm;
        wm.Initialize(&m, c.xfA, c.shapeA->m_radius, c.xfB, c.shapeB->m_radius);
        EXPECT_NEAR(c.worldNormal.x, wm.normal.x, kb2CollisionTol);
        EXPECT_NEAR(c.worldNormal.y, wm.normal.y, kb2CollisionTol);
        if (c.separation != 0.0f || c.kind == kCircleCircle)
        {
            for (int32 i = 0; i < m.pointCount; ++i)
                EXPECT_NEAR(c.separation, wm.separations[i], kb2CollisionTol) << "point " << i;
        }
    }
}

TEST(NarrowPhase, NarrowPhase_CircleCentreOnPolygonEdge_FaceContactWithThatNormal)
{
    b2PolygonShape box = Box(1.0f, 1.0f);
    b2CircleShape circle = Circle(0.25f);
    b2Manifold m;
    b2CollidePolygonAndCircle(&m, &box, At(0, 0), &circle, At(1.0f, 0.3f));
    ASSERT_EQ(1, m.pointCount);
    EXPECT_EQ(b2Manifold::e_faceA, m.type);
    EXPECT_EQ(b2Vec2(1, 0), m.localNormal);
    EXPECT_EQ(b2Vec2(1, 0), m.localPoint);  // midpoint of the right edge
}

TEST(NarrowPhase, NarrowPhase_RestingBoxes_PointIdsStayStableWhileResting)
{
    b2PolygonShape box = Box(1.0f, 1.0f);
    b2Manifold first, second;
    b2CollidePolygons(&first, &box, At(0, 0), &box, At(0.1f, 1.99f));
    b2CollidePolygons(&second, &box, At(0, 0), &box, At(0.1005f, 1.9899f));
    ASSERT_EQ(2, first.pointCount);
    ASSERT_EQ(2, second.pointCount);
    EXPECT_NE(first.points[0].id.key, first.points[1].id.key);
    for (int32 i = 0; i < 2; ++i)
        EXPECT_EQ(first.points[i].id.key, second.points[i].id.key);
    // Reference face 2 of A (the top); the incident points are B's vertices 0 and 1.
    EXPECT_EQ(2, first.points[0].id.cf.indexA);
    EXPECT_EQ(b2ContactFeature::e_face, first.points[0].id.cf.typeA);
}

TEST(NarrowPhase, NarrowPhase_ClipSegmentToLine_KeepsInsidePointsAndAddsIntersection)
{
    b2ClipVertex in[2];
    in[0].v.Set(-1, 0);
    in[0].id.key = 0;
    in[1].v.Set(1, 0);
    in[1].id.key = 0;
    in[1].id.cf.indexB = 3;
    b2ClipVertex out[2];
    ASSERT_EQ(2, b2ClipSegmentToLine(out, in, b2Vec2(1, 0), 0.5f, 7));
    EXPECT_EQ(b2Vec2(-1, 0), out[0].v);
    EXPECT_NEAR(0.5f, out[1].v.x, 1e-6f);
    EXPECT_EQ(7, out[1].id.cf.indexA);
    EXPECT_EQ(0, out[1].id.cf.indexB);
    EXPECT_EQ(b2ContactFeature::e_vertex, out[1].id.cf.typeA);
    EXPECT_EQ(b2ContactFeature::e_face, out[1].id.cf.typeB);

    EXPECT_EQ(0, b2ClipSegmentToLine(out, in, b2Vec2(1, 0), -2.0f, 0));
}

TEST(NarrowPhase, NarrowPhase_BoxSlidingOverInnerChainVertex_DoesNotCatchOnIt)
{
    // A box arriving at the vertex shared by two collinear chain edges, its bottom
    // slightly in the skin: its leading side must not become a contact face.
    b2Vec2 points[3] = { b2Vec2(-4, 0), b2Vec2(0, 0), b2Vec2(4, 0) };
    b2ChainShape chain;
    chain.CreateChain(points, 3);
    b2PolygonShape box = Box(0.5f, 0.5f);
    b2Transform xfBox = At(-0.505f, 0.49f);

    for (int32 child = 0; child < 2; ++child)
    {
        SCOPED_TRACE(child);
        b2EdgeShape edge;
        chain.GetChildEdge(&edge, child);
        b2Manifold m;
        b2CollideEdgeAndPolygon(&m, &edge, At(0, 0), &box, xfBox);
        if (child == 0)
        {
            ASSERT_EQ(2, m.pointCount) << "the box rests on the first edge";
        }
        if (m.pointCount == 0)
            continue;
        b2WorldManifold wm;
        wm.Initialize(&m, At(0, 0), edge.m_radius, xfBox, box.m_radius);
        EXPECT_NEAR(0.0f, wm.normal.x, 1e-6f);
        EXPECT_NEAR(1.0f, wm.normal.y, 1e-6f);
    }

    // A lone edge has no neighbour to rule the side face out: the box catches.
    b2EdgeShape lone = Edge(0, 0, 4, 0);
    b2Manifold m;
    b2CollideEdgeAndPolygon(&m, &lone, At(0, 0), &box, xfBox);
    ASSERT_GT(m.pointCount, 0);
    EXPECT_EQ(b2Manifold::e_faceB, m.type);
    b2WorldManifold wm;
    wm.Initialize(&m, At(0, 0), lone.m_radius, xfBox, box.m_radius);
    EXPECT_NEAR(-1.0f, wm.normal.x, 1e-6f);
}

TEST(NarrowPhase, NarrowPhase_EdgeAdjacency_CircleNearSharedVertexBelongsToOneEdge)
{
    // Two edges meeting at the origin at a convex corner; a circle past the end of
    // the first edge but in the second edge's region is left to the second.
    b2EdgeShape first = Edge(-2, 0, 0, 0);
    first.m_vertex3.Set(2, -1);
    first.m_hasVertex3 = true;
    b2EdgeShape second = Edge(0, 0, 2, -1);
    second.m_vertex0.Set(-2, 0);
    second.m_hasVertex0 = true;

    b2CircleShape circle = Circle(0.5f);
    b2Manifold m;
    b2CollideEdgeAndCircle(&m, &first, At(0, 0), &circle, At(0.3f, 0.2f));
    EXPECT_EQ(0, m.pointCount);
    b2CollideEdgeAndCircle(&m, &second, At(0, 0), &circle, At(0.3f, 0.2f));
    EXPECT_EQ(1, m.pointCount);

    // Without the neighbour, the first edge reports its end vertex.
    b2EdgeShape lone = Edge(-2, 0, 0, 0);
    b2CollideEdgeAndCircle(&m, &lone, At(0, 0), &circle, At(0.3f, 0.2f));
    ASSERT_EQ(1, m.pointCount);
    EXPECT_EQ(b2Manifold::e_circles, m.type);
    EXPECT_EQ(1, m.points[0].id.cf.indexA);
}

TEST(NarrowPhase, NarrowPhase_BoxUnderOneSidedEdgeWithNeighbours_IsPushedDown)
{
    b2EdgeShape edge = Edge(-2, 0, 2, 0);
    edge.m_vertex0.Set(-4, 0);
    edge.m_vertex3.Set(4, 0);
    edge.m_hasVertex0 = edge.m_hasVertex3 = true;
    b2PolygonShape box = Box(0.5f, 0.5f);
    b2Manifold m;
    b2CollideEdgeAndPolygon(&m, &edge, At(0, 0), &box, At(0, -0.49f));
    ASSERT_EQ(2, m.pointCount);
    b2WorldManifold wm;
    wm.Initialize(&m, At(0, 0), edge.m_radius, At(0, -0.49f), box.m_radius);
    EXPECT_NEAR(-1.0f, wm.normal.y, kb2CollisionTol);
}

TEST(NarrowPhase, NarrowPhase_WorldManifoldCoincidentCircles_UsesUnitX)
{
    b2Manifold m;
    m.type = b2Manifold::e_circles;
    m.pointCount = 1;
    m.localPoint.Set(0, 0);
    m.points[0].localPoint.Set(0, 0);
    b2WorldManifold wm;
    wm.Initialize(&m, At(3, 3), 1.0f, At(3, 3), 1.0f);
    EXPECT_EQ(b2Vec2(1, 0), wm.normal);
    EXPECT_NEAR(-2.0f, wm.separations[0], kb2CollisionTol);
    EXPECT_NEAR(3.0f, wm.points[0].x, kb2CollisionTol);
}

TEST(NarrowPhase, NarrowPhase_TestOverlap_IncludesRadii)
{
    b2CircleShape circle = Circle(0.5f);
    b2PolygonShape box = Box(1.0f, 1.0f);
    EXPECT_TRUE(b2TestOverlap(&circle, 0, &box, 0, At(0, 1.4f), At(0, 0)));
    EXPECT_FALSE(b2TestOverlap(&circle, 0, &box, 0, At(0, 1.6f), At(0, 0)));
    EXPECT_TRUE(b2TestOverlap(&box, 0, &box, 0, At(0, 0), At(0.5f, 0.5f)));

    b2Vec2 points[3] = { b2Vec2(-5, 0), b2Vec2(0, 0), b2Vec2(5, 3) };
    b2ChainShape chain;
    chain.CreateChain(points, 3);
    EXPECT_TRUE(b2TestOverlap(&chain, 0, &circle, 0, At(0, 0), At(-2, 0.4f)));
    EXPECT_FALSE(b2TestOverlap(&chain, 1, &circle, 0, At(0, 0), At(-2, 0.4f)));
}
}
