#include "Runtime/Geometry/Polygon2D.h"

#include <gtest/gtest.h>

#include "Runtime/Testing/LogCapture.h"

namespace
{
Polygon2DPath MakePath(std::initializer_list<Vector2f> points)
{
    Polygon2DPath path;
    for (const Vector2f& p : points)
        path.push_back(p);
    return path;
}
}

TEST(Polygon2D, NewPolygon_IsTheUnitSquare)
{
    Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1);
    const Polygon2DPath& path = polygon.GetPath(0);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[0], Vector2f(-1, -1));
    EXPECT_EQ(path[1], Vector2f(-1, 1));
    EXPECT_EQ(path[2], Vector2f(1, 1));
    EXPECT_EQ(path[3], Vector2f(1, -1));
}

TEST(Polygon2D, SetPath_OutOfBounds_LogsAndChangesNothing)
{
    Polygon2D polygon;
    LogCapture log;
    polygon.SetPath(1, MakePath({Vector2f(5, 5)}));
    polygon.SetPath(-1, MakePath({Vector2f(5, 5)}));
    EXPECT_EQ(log.Count("Failed setting path. Index is out of bounds."), 2u);
    EXPECT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0)[0], Vector2f(-1, -1));
}

TEST(Polygon2D, SetPath_ReplacesCreatesFirstPathAndIgnoresSelfAssignment)
{
    Polygon2D polygon;
    polygon.SetPath(0, MakePath({Vector2f(1, 2), Vector2f(3, 4), Vector2f(5, 6)}));
    ASSERT_EQ(polygon.GetPath(0).size(), 3u);
    EXPECT_EQ(polygon.GetPath(0)[2], Vector2f(5, 6));

    polygon.SetPath(0, polygon.GetPath(0));
    EXPECT_EQ(polygon.GetPath(0).size(), 3u);

    polygon.Clear();
    polygon.SetPath(0, MakePath({Vector2f(7, 8)}));
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0)[0], Vector2f(7, 8));

    polygon.Reset();
    EXPECT_EQ(polygon.GetTotalPointCount(), 4);
}

TEST(Polygon2D, GenerateNSidedPolygon_ClockwiseFromTop)
{
    Polygon2D polygon;
    polygon.GenerateNSidedPolygon(4, Vector2f(1, 1), Vector2f(0, 0));
    ASSERT_EQ(polygon.GetPathCount(), 1);
    const Polygon2DPath& path = polygon.GetPath(0);
    ASSERT_EQ(path.size(), 4u);
    const Vector2f expected[4] = {Vector2f(0, 1), Vector2f(1, 0), Vector2f(0, -1), Vector2f(-1, 0)};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CompareApproximately(path[i], expected[i], 1e-6F)) << i;

    polygon.GenerateNSidedPolygon(3, Vector2f(2, 1), Vector2f(10, 20));
    EXPECT_TRUE(CompareApproximately(polygon.GetPath(0)[0], Vector2f(10, 21), 1e-6F));

    polygon.GenerateNSidedPolygon(0, Vector2f(1, 1), Vector2f(0, 0));
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_TRUE(polygon.GetPath(0).empty());
}
