#include <gtest/gtest.h>

#include <cmath>

#include "External/Box2D/Collision/Shapes/b2ChainShape.h"
#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Common/b2BlockAllocator.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
const float kTol = 1e-5f;

b2Transform MakeTransform(float x, float y, float angle)
{
    b2Transform xf;
    xf.Set(b2Vec2(x, y), angle);
    return xf;
}

b2RayCastInput Ray(float x1, float y1, float x2, float y2, float maxFraction = 1.0f)
{
    b2RayCastInput input;
    input.p1.Set(x1, y1);
    input.p2.Set(x2, y2);
    input.maxFraction = maxFraction;
    return input;
}

void ExpectBox(const b2PolygonShape& polygon, float hx, float hy)
{
    ASSERT_EQ(4, polygon.m_count);
    EXPECT_EQ(b2Vec2(-hx, -hy), polygon.m_vertices[0]);
    EXPECT_EQ(b2Vec2(hx, -hy), polygon.m_vertices[1]);
    EXPECT_EQ(b2Vec2(hx, hy), polygon.m_vertices[2]);
    EXPECT_EQ(b2Vec2(-hx, hy), polygon.m_vertices[3]);
    EXPECT_EQ(b2Vec2(0, -1), polygon.m_normals[0]);
    EXPECT_EQ(b2Vec2(1, 0), polygon.m_normals[1]);
    EXPECT_EQ(b2Vec2(0, 1), polygon.m_normals[2]);
    EXPECT_EQ(b2Vec2(-1, 0), polygon.m_normals[3]);
    EXPECT_EQ(b2Vec2(0, 0), polygon.m_centroid);
}

// ---- Circle ------------------------------------------------------------------

TEST(CircleShape, CircleShape_MassAabbAndPointTest_MatchAnalyticValues)
{
    b2CircleShape circle;
    circle.m_radius = 2.0f;
    circle.m_p.Set(1.0f, 0.0f);

    b2MassData md;
    circle.ComputeMass(&md, 3.0f);
    float area = 3.1415927f * 4.0f;
    EXPECT_NEAR(area, md.area, kTol);
    EXPECT_NEAR(3.0f * area, md.mass, 1e-4f);
    EXPECT_EQ(b2Vec2(1, 0), md.center);
    EXPECT_NEAR(md.mass * (2.0f + 1.0f), md.I, 1e-3f);

    b2Transform xf = MakeTransform(10, 0, 0.5f * b2_pi);  // the centre lands at (10, 1)
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    EXPECT_NEAR(8.0f, box.lowerBound.x, kTol);
    EXPECT_NEAR(-1.0f, box.lowerBound.y, kTol);
    EXPECT_NEAR(12.0f, box.upperBound.x, kTol);
    EXPECT_NEAR(3.0f, box.upperBound.y, kTol);

    EXPECT_TRUE(circle.TestPoint(xf, b2Vec2(10, 3)));  // on the boundary
    EXPECT_FALSE(circle.TestPoint(xf, b2Vec2(10, 3.01f)));
}

TEST(CircleShape, CircleShape_RayCast_HitsFromOutsideOnly)
{
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    b2Transform xf = MakeTransform(0, 0, 0);
    b2RayCastOutput out;

    ASSERT_TRUE(circle.RayCast(&out, Ray(-3, 0, 3, 0), xf, 0));
    EXPECT_NEAR(2.0f / 6.0f, out.fraction, kTol);
    EXPECT_NEAR(-1.0f, out.normal.x, kTol);
    EXPECT_NEAR(0.0f, out.normal.y, kTol);

    EXPECT_FALSE(circle.RayCast(&out, Ray(0, 0, 3, 0), xf, 0)) << "start inside";
    EXPECT_FALSE(circle.RayCast(&out, Ray(-3, 0, 3, 0, 0.3f), xf, 0)) << "beyond max fraction";
    EXPECT_FALSE(circle.RayCast(&out, Ray(-3, 1.5f, 3, 1.5f), xf, 0)) << "passes by";
    EXPECT_FALSE(circle.RayCast(&out, Ray(-3, 0, -3, 0), xf, 0)) << "zero length";
}

// ---- Polygon -----------------------------------------------------------------

TEST(PolygonShape, PolygonShape_BoxMassAndInertia_MatchAnalyticValues)
{
    b2PolygonShape box;
    box.SetAsBox(2.0f, 1.0f);
    b2MassData md;
    box.ComputeMass(&md, 2.0f);
    EXPECT_NEAR(8.0f, md.area, kTol);
    EXPECT_NEAR(16.0f, md.mass, 1e-4f);
    EXPECT_NEAR(0.0f, md.center.x, kTol);
    EXPECT_NEAR(0.0f, md.center.y, kTol);
    // m (w^2 + h^2) / 12 with w = 4, h = 2.
    EXPECT_NEAR(16.0f * (16.0f + 4.0f) / 12.0f, md.I, 1e-3f);
}

TEST(PolygonShape, PolygonShape_OffsetTriangle_MassAboutShapeOrigin)
{
    b2Vec2 points[3] = { b2Vec2(1, 1), b2Vec2(3, 1), b2Vec2(1, 3) };
    b2PolygonShape triangle;
    triangle.Set(points, 3);
    b2MassData md;
    triangle.ComputeMass(&md, 1.0f);
    EXPECT_NEAR(2.0f, md.mass, kTol);
    EXPECT_NEAR(5.0f / 3.0f, md.center.x, kTol);
    EXPECT_NEAR(5.0f / 3.0f, md.center.y, kTol);
    // Right triangle with legs 2: I about its centroid = m (a^2 + b^2) / 18.
    float Icentroid = 2.0f * 8.0f / 18.0f;
    EXPECT_NEAR(Icentroid + 2.0f * (50.0f / 9.0f), md.I, 1e-4f);
    EXPECT_NEAR(5.0f / 3.0f, triangle.m_centroid.x, kTol);
}

TEST(PolygonShape, PolygonShape_AabbIncludesSkinAndPointTestUsesEdges)
{
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    b2Transform xf = MakeTransform(5, 0, 0.25f * b2_pi);
    b2AABB aabb;
    box.ComputeAABB(&aabb, xf, 0);
    float r = std::sqrt(2.0f) + b2_polygonRadius;
    EXPECT_NEAR(5.0f - r, aabb.lowerBound.x, kTol);
    EXPECT_NEAR(r, aabb.upperBound.y, kTol);

    EXPECT_TRUE(box.TestPoint(xf, b2Vec2(5, 0)));
    EXPECT_TRUE(box.TestPoint(xf, b2Vec2(5, 1.4f)));
    EXPECT_FALSE(box.TestPoint(xf, b2Vec2(5.9f, 0.9f)));
}

TEST(PolygonShape, PolygonShape_RayCast_EntryFractionAndNormal)
{
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    b2Transform xf = MakeTransform(0, 0, 0);
    b2RayCastOutput out;
    ASSERT_TRUE(box.RayCast(&out, Ray(-5, 0.5f, 5, 0.5f), xf, 0));
    EXPECT_NEAR(0.4f, out.fraction, kTol);
    EXPECT_EQ(b2Vec2(-1, 0), out.normal);

    ASSERT_TRUE(box.RayCast(&out, Ray(0.5f, 5, 0.5f, -5), MakeTransform(0, 0, b2_pi), 0));
    EXPECT_NEAR(0.4f, out.fraction, kTol);
    EXPECT_NEAR(1.0f, out.normal.y, kTol);

    EXPECT_FALSE(box.RayCast(&out, Ray(0, 0, 5, 0), xf, 0)) << "start inside";
    EXPECT_FALSE(box.RayCast(&out, Ray(-5, 2, 5, 2), xf, 0)) << "parallel outside";
    EXPECT_FALSE(box.RayCast(&out, Ray(-5, 0, 5, 0, 0.3f), xf, 0)) << "too short";
}

TEST(PolygonShape, PolygonShape_SetWithFewerThanThreeDistinctPoints_MakesTwoByTwoBox)
{
    struct Case
    {
        const char* name;
        b2Vec2 points[3];
        int32 count;
    };
    const Case cases[] = {
        { "two points", { b2Vec2(0, 0), b2Vec2(5, 0), b2Vec2(0, 0) }, 2 },
        { "two welded within 0.0025", { b2Vec2(0, 0), b2Vec2(4, 0), b2Vec2(0.002f, 0.001f) }, 3 },
        { "all the same", { b2Vec2(3, 3), b2Vec2(3, 3), b2Vec2(3, 3) }, 3 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        b2PolygonShape polygon;
        polygon.Set(c.points, c.count);
        ExpectBox(polygon, 1.0f, 1.0f);
    }
}

TEST(PolygonShape, PolygonShape_SetWithoutArea_FallsBackToBoxWithLoggedMessage)
{
    const float nan = std::nanf("");
    struct Case
    {
        const char* name;
        b2Vec2 points[4];
        int32 count;
    };
    const Case cases[] = {
        { "collinear diagonal", { b2Vec2(0, 0), b2Vec2(1, 1), b2Vec2(2, 2), b2Vec2(3, 3) }, 4 },
        { "collinear vertical", { b2Vec2(1, 0), b2Vec2(1, 5), b2Vec2(1, 2), b2Vec2(0, 0) }, 3 },
        { "not a number", { b2Vec2(nan, 0), b2Vec2(1, nan), b2Vec2(2, 2), b2Vec2(0, 0) }, 3 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        b2PolygonShape polygon;
        polygon.Set(c.points, c.count);
        ExpectBox(polygon, 1.0f, 1.0f);
        EXPECT_TRUE(capture.Contains("b2PolygonShape::Set")) << capture.Text();
    }
}

TEST(PolygonShape, PolygonShape_SetHull_RemovesInteriorAndMidEdgePointsCounterClockwise)
{
    // A square given clockwise, with an interior point and a point in the middle of an edge.
    b2Vec2 points[6] = { b2Vec2(-1, 1), b2Vec2(1, 1), b2Vec2(1, 0), b2Vec2(1, -1), b2Vec2(-1, -1), b2Vec2(0, 0) };
    b2PolygonShape polygon;
    polygon.Set(points, 6);
    ASSERT_EQ(4, polygon.m_count);
    // Starts at the largest x with the smallest y: (1, -1), then counter-clockwise.
    EXPECT_EQ(b2Vec2(1, -1), polygon.m_vertices[0]);
    EXPECT_EQ(b2Vec2(1, 1), polygon.m_vertices[1]);
    EXPECT_EQ(b2Vec2(-1, 1), polygon.m_vertices[2]);
    EXPECT_EQ(b2Vec2(-1, -1), polygon.m_vertices[3]);
    EXPECT_NEAR(1.0f, polygon.m_normals[0].x, kTol);
    EXPECT_NEAR(1.0f, polygon.m_normals[1].y, kTol);
    EXPECT_NEAR(0.0f, polygon.m_centroid.x, kTol);
    EXPECT_NEAR(0.0f, polygon.m_centroid.y, kTol);
}

TEST(PolygonShape, PolygonShape_SetTenPoints_ConsidersOnlyTheFirstEight)
{
    b2Vec2 points[10];
    for (int32 i = 0; i < 8; ++i)
    {
        float angle = 2.0f * b2_pi * i / 8.0f;
        points[i].Set(std::cos(angle), std::sin(angle));
    }
    // Far points beyond the eighth would change the hull if they were read.
    points[8].Set(100, 100);
    points[9].Set(-100, 100);
    b2PolygonShape polygon;
    polygon.Set(points, 10);
    ASSERT_EQ(8, polygon.m_count);
    for (int32 i = 0; i < 8; ++i)
        EXPECT_LE(polygon.m_vertices[i].Length(), 1.0f + kTol);
}

TEST(PolygonShape, PolygonShape_Clone_CopiesVerticesAndRadius)
{
    b2BlockAllocator allocator;
    b2PolygonShape box;
    box.SetAsBox(3.0f, 1.0f);
    box.m_radius = 0.5f;
    b2Shape* clone = box.Clone(&allocator);
    ASSERT_EQ(b2Shape::e_polygon, clone->GetType());
    const b2PolygonShape* p = static_cast<const b2PolygonShape*>(clone);
    EXPECT_EQ(0.5f, p->m_radius);
    EXPECT_EQ(b2Vec2(3, 1), p->m_vertices[2]);
    clone->~b2Shape();
    allocator.Free(clone, sizeof(b2PolygonShape));
}

// ---- Edge ----------------------------------------------------------------------

TEST(EdgeShape, EdgeShape_MassAabbAndPointTest)
{
    b2EdgeShape edge;
    edge.Set(b2Vec2(0, 0), b2Vec2(4, 2));
    b2MassData md;
    edge.ComputeMass(&md, 10.0f);
    EXPECT_EQ(0.0f, md.mass);
    EXPECT_EQ(0.0f, md.I);
    EXPECT_EQ(0.0f, md.area);
    EXPECT_EQ(b2Vec2(2, 1), md.center);

    b2AABB box;
    edge.ComputeAABB(&box, MakeTransform(1, 1, 0), 0);
    EXPECT_NEAR(1.0f - b2_polygonRadius, box.lowerBound.x, kTol);
    EXPECT_NEAR(3.0f + b2_polygonRadius, box.upperBound.y, kTol);
    EXPECT_FALSE(edge.TestPoint(MakeTransform(0, 0, 0), b2Vec2(2, 1)));
}

TEST(EdgeShape, EdgeShape_RayCastFromEitherSide_NormalFacesStart)
{
    b2EdgeShape edge;
    edge.Set(b2Vec2(-1, 0), b2Vec2(1, 0));
    b2Transform xf = MakeTransform(0, 0, 0);
    b2RayCastOutput out;

    ASSERT_TRUE(edge.RayCast(&out, Ray(0, 2, 0, -2), xf, 0));
    EXPECT_NEAR(0.5f, out.fraction, kTol);
    EXPECT_NEAR(1.0f, out.normal.y, kTol);

    ASSERT_TRUE(edge.RayCast(&out, Ray(0, -2, 0, 2), xf, 0));
    EXPECT_NEAR(-1.0f, out.normal.y, kTol);

    EXPECT_FALSE(edge.RayCast(&out, Ray(2, 2, 2, -2), xf, 0)) << "beyond the end";
    EXPECT_FALSE(edge.RayCast(&out, Ray(-2, 0, 2, 0), xf, 0)) << "parallel";
}

// ---- Chain ---------------------------------------------------------------------

TEST(ChainShape, ChainShape_ChildrenAabbRayCastAndNoMass)
{
    b2Vec2 points[4] = { b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(2, 1), b2Vec2(3, 1) };
    b2ChainShape chain;
    ASSERT_TRUE(chain.CreateChain(points, 4));
    EXPECT_EQ(3, chain.GetChildCount());
    EXPECT_FALSE(chain.m_hasPrevVertex);
    EXPECT_FALSE(chain.m_hasNextVertex);

    b2AABB box;
    chain.ComputeAABB(&box, MakeTransform(0, 0, 0), 1);
    EXPECT_EQ(b2Vec2(1, 0), box.lowerBound);  // not grown by the skin
    EXPECT_EQ(b2Vec2(2, 1), box.upperBound);

    b2MassData md;
    chain.ComputeMass(&md, 5.0f);
    EXPECT_EQ(0.0f, md.mass);
    EXPECT_EQ(b2Vec2(0, 0), md.center);

    b2RayCastOutput out;
    ASSERT_TRUE(chain.RayCast(&out, Ray(2.5f, 3, 2.5f, -3), MakeTransform(0, 0, 0), 2));
    EXPECT_NEAR((3.0f - 1.0f) / 6.0f, out.fraction, kTol);
    EXPECT_FALSE(chain.RayCast(&out, Ray(2.5f, 3, 2.5f, -3), MakeTransform(0, 0, 0), 0));
    EXPECT_FALSE(chain.TestPoint(MakeTransform(0, 0, 0), b2Vec2(1, 0)));
}

TEST(ChainShape, ChainShape_GetChildEdge_UsesNeighboursAndGhostVertices)
{
    b2Vec2 points[3] = { b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(2, 0) };
    b2ChainShape chain;
    ASSERT_TRUE(chain.CreateChain(points, 3));
    chain.m_prevVertex.Set(-1, 1);
    chain.m_hasPrevVertex = true;

    b2EdgeShape edge;
    chain.GetChildEdge(&edge, 0);
    EXPECT_EQ(b2Vec2(0, 0), edge.m_vertex1);
    EXPECT_EQ(b2Vec2(1, 0), edge.m_vertex2);
    EXPECT_TRUE(edge.m_hasVertex0);
    EXPECT_EQ(b2Vec2(-1, 1), edge.m_vertex0);
    EXPECT_TRUE(edge.m_hasVertex3);
    EXPECT_EQ(b2Vec2(2, 0), edge.m_vertex3);

    chain.GetChildEdge(&edge, 1);
    EXPECT_TRUE(edge.m_hasVertex0);
    EXPECT_EQ(b2Vec2(0, 0), edge.m_vertex0);
    EXPECT_FALSE(edge.m_hasVertex3);
    EXPECT_EQ(chain.m_radius, edge.m_radius);
}

TEST(ChainShape, ChainShape_FewerThanTwoVertices_IsRefusedWithoutChildren)
{
    b2Vec2 point(1, 1);
    for (int32 count : { 0, 1, -3 })
    {
        SCOPED_TRACE(count);
        LogCapture capture;
        b2ChainShape chain;
        EXPECT_FALSE(chain.CreateChain(&point, count));
        EXPECT_EQ(0, chain.GetChildCount());
        EXPECT_EQ(nullptr, chain.m_vertices);
        EXPECT_TRUE(capture.Contains("at least 2 vertices"));
    }
}

TEST(ChainShape, ChainShape_Clone_CopiesVerticesAndTakesCurrentSkin)
{
    b2BlockAllocator allocator;
    b2Vec2 points[2] = { b2Vec2(0, 0), b2Vec2(1, 0) };
    b2ChainShape chain;
    chain.CreateChain(points, 2);
    chain.m_nextVertex.Set(2, 0);
    chain.m_hasNextVertex = true;
    chain.m_radius = 0.5f;

    b2ChainShape* clone = static_cast<b2ChainShape*>(chain.Clone(&allocator));
    EXPECT_NE(chain.m_vertices, clone->m_vertices);
    EXPECT_EQ(b2Vec2(1, 0), clone->m_vertices[1]);
    EXPECT_TRUE(clone->m_hasNextVertex);
    EXPECT_EQ(b2_polygonRadius, clone->m_radius);
    clone->~b2ChainShape();
    allocator.Free(clone, sizeof(b2ChainShape));
}
}
