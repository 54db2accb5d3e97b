#include "Runtime/Geometry/SpriteMeshGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
typedef SpriteMeshGenerator::vertex Vertex;

// A width x height RGBA block; solid(x, y) gives the alpha of pixel (x, y).
struct Block
{
    int width, height;
    std::vector<ColorRGBA32> pixels;

    Block(int w, int h, const std::function<uint8_t(int, int)>& alpha) : width(w), height(h), pixels((size_t)w * h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[(size_t)y * w + x] = ColorRGBA32(255, 255, 255, alpha(x, y));
    }
    uint8_t Alpha(int x, int y) const { return pixels[(size_t)y * width + x].a; }
};

std::function<uint8_t(int, int)> Solid(const std::function<bool(int, int)>& inside)
{
    return [inside](int x, int y) { return inside(x, y) ? (uint8_t)255 : (uint8_t)0; };
}

bool InSquare(int x, int y, int lo, int hi) { return x >= lo && x < hi && y >= lo && y < hi; }

Block Ring(int size, int outerLo, int outerHi, int innerLo, int innerHi)
{
    return Block(size, size, Solid([=](int x, int y) { return InSquare(x, y, outerLo, outerHi) && !InSquare(x, y, innerLo, innerHi); }));
}

float SignedArea(const std::vector<Vertex>& v)
{
    double a = 0.0;
    for (size_t i = 0; i < v.size(); ++i)
    {
        const Vector2f& p = v[i].p;
        const Vector2f& q = v[(i + 1) % v.size()].p;
        a += (double)p.x * q.y - (double)q.x * p.y;
    }
    return (float)(a * 0.5);
}

struct Mesh
{
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint16_t> indices;

    float TriangleArea(size_t t) const
    {
        const Vector2f& a = vertices[indices[t]];
        const Vector2f& b = vertices[indices[t + 1]];
        const Vector2f& c = vertices[indices[t + 2]];
        return 0.5F * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    float TotalArea() const
    {
        float sum = 0.0F;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
            sum += std::fabs(TriangleArea(t));
        return sum;
    }
    bool Covers(float x, float y) const
    {
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            const Vector2f& a = vertices[indices[t]];
            const Vector2f& b = vertices[indices[t + 1]];
            const Vector2f& c = vertices[indices[t + 2]];
            const float d0 = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            const float d1 = (c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x);
            const float d2 = (a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x);
            const bool neg = d0 < 0 || d1 < 0 || d2 < 0, pos = d0 > 0 || d1 > 0 || d2 > 0;
            if (!(neg && pos))
                return true;
        }
        return false;
    }
};

Mesh Decompose(SpriteMeshGenerator& generator, bool round = true)
{
    Mesh mesh;
    EXPECT_TRUE(generator.Decompose(&mesh.vertices, &mesh.indices, round));
    return mesh;
}

bool SegmentsCross(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& d)
{
    auto orient = [](const Vector2f& p, const Vector2f& q, const Vector2f& r) {
        const float v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    // Proper crossings only: shared corners of a rounded outline may touch.
    return orient(a, b, c) * orient(a, b, d) < 0 && orient(c, d, a) * orient(c, d, b) < 0;
}

bool IsSimple(const std::vector<Vertex>& v)
{
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j)
        {
            if (i == 0 && j == n - 1)
                continue;
            if (SegmentsCross(v[i].p, v[(i + 1) % n].p, v[j].p, v[(j + 1) % n].p))
                return false;
        }
    return true;
}

// Sums the paths' signed areas: holes count negative.
float PathsArea(const SpriteMeshGenerator& generator)
{
    float sum = 0.0F;
    for (const SpriteMeshGenerator::path& p : generator.GetPaths())
        sum += SignedArea(p.GetVertices());
    return sum;
}
}

TEST(SpriteMeshGenerator, OpaqueBlock_GivesOneOuterContourAndNoHole)
{
    const Block block(4, 4, [](int, int) { return (uint8_t)255; });
    for (float detail : {0.0F, 1.0F, -1.0F})
    {
        SpriteMeshGenerator generator;
        generator.MakeShape(block.pixels.data(), 4, 4, detail, 0, true, 1, 1.0F);
        ASSERT_EQ(generator.GetPaths().size(), 1u) << detail;
        const SpriteMeshGenerator::path& p = generator.GetPaths()[0];
        EXPECT_EQ(p.GetSign(), '+');
        EXPECT_GT(SignedArea(p.GetVertices()), 0.0F);
        Rectf bounds;
        ASSERT_TRUE(generator.FindBounds(bounds));
        EXPECT_EQ(bounds, Rectf(0, 0, 4, 4));
    }
}

TEST(SpriteMeshGenerator, Ring_HoleDetection_GivesPositiveOuterAndNegativeHole)
{
    const Block ring = Ring(20, 2, 18, 6, 14);
    SpriteMeshGenerator generator;
    generator.MakeShape(ring.pixels.data(), ring.width, ring.height, 0.0F, 0, true, 1, 1.0F);
    ASSERT_EQ(generator.GetPaths().size(), 2u);
    int outer = 0, holes = 0;
    for (const SpriteMeshGenerator::path& p : generator.GetPaths())
    {
        if (p.GetSign() == '+')
        {
            ++outer;
            EXPECT_GT(SignedArea(p.GetVertices()), 0.0F);
        }
        else
        {
            ++holes;
            EXPECT_LT(SignedArea(p.GetVertices()), 0.0F);
        }
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(holes, 1);

    // The triangles cover the ring and leave the hole open; none overlap.
    const Mesh mesh = Decompose(generator);
    EXPECT_FALSE(mesh.Covers(10.0F, 10.0F));
    EXPECT_TRUE(mesh.Covers(3.5F, 10.0F));
    EXPECT_NEAR(mesh.TotalArea(), PathsArea(generator), 1e-3F);
}

TEST(SpriteMeshGenerator, Ring_WithoutHoleDetectionOrWithAutomaticDetail_CoversTheCentre)
{
    const Block ring = Ring(20, 2, 18, 6, 14);  // hole of 64 pixels, below a quarter of 400
    struct Case { bool holeDetection; float detail; };
    for (const Case& c : {Case{false, 0.0F}, Case{true, -1.0F}})
    {
        SpriteMeshGenerator generator;
        generator.MakeShape(ring.pixels.data(), ring.width, ring.height, c.detail, 0, c.holeDetection, 1, 1.0F);
        ASSERT_EQ(generator.GetPaths().size(), 1u) << c.holeDetection;
        EXPECT_EQ(generator.GetPaths()[0].GetSign(), '+');
        EXPECT_TRUE(Decompose(generator).Covers(10.0F, 10.0F));
    }
    // A hole of more than a quarter of the block survives automatic detail.
    const Block wide = Ring(20, 0, 20, 3, 17);
    SpriteMeshGenerator generator;
    generator.MakeShape(wide.pixels.data(), wide.width, wide.height, -1.0F, 0, true, 1, 1.0F);
    EXPECT_EQ(generator.GetPaths().size(), 2u);
}

TEST(SpriteMeshGenerator, SinglePixel_IsDroppedAndConsumesTheWorkMask)
{
    const Block block(3, 3, Solid([](int x, int y) { return x == 1 && y == 1; }));
    SpriteMeshGenerator generator;
    generator.MakeShape(block.pixels.data(), 3, 3, 0.0F, 0, true, 0, 1.0F);
    EXPECT_TRUE(generator.GetPaths().empty());
    EXPECT_EQ(generator.GetWorkMask().first(), -1);
    Rectf bounds;
    EXPECT_FALSE(generator.FindBounds(bounds));
    // No paths: Decompose leaves its outputs as they were.
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint16_t> indices;
    vertices.push_back(Vector2f(7, 7));
    EXPECT_FALSE(generator.Decompose(&vertices, &indices, true));
    EXPECT_EQ(vertices.size(), 1u);
}

TEST(SpriteMeshGenerator, Simplify_FivePointPath_RemovesOneVertexWithoutCuttingIn)
{
    // A trapezoid with a shallow bump on top: fitting keeps all five corners,
    // and the bump can go, paid for by moving its neighbours outward.
    const std::vector<Vector2f> corners = {{10, 10}, {30, 10}, {26, 20}, {20, 21}, {14, 20}};
    std::vector<Vertex> traced;
    for (const Vector2f& c : corners)
        traced.push_back(Vertex(c));
    SpriteMeshGenerator::path p(traced, 40, 40, '-', SignedArea(traced), 0.0F);
    ASSERT_EQ(p.GetVertices().size(), 5u);
    p.simplify(0.0F);
    ASSERT_EQ(p.GetVertices().size(), 4u);
    // Every original corner is inside or on the simplified polygon.
    const std::vector<Vertex>& v = p.GetVertices();
    for (const Vector2f& c : corners)
        for (size_t i = 0; i < v.size(); ++i)
        {
            const Vector2f& a = v[i].p;
            const Vector2f& b = v[(i + 1) % v.size()].p;
            EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-3F);
        }
    // Simplifying again starts from the fitted contour.
    p.simplify(0.0F);
    EXPECT_EQ(p.GetVertices().size(), 4u);
}

TEST(SpriteMeshGenerator, Simplify_RandomSimplePolygons_StaySimple)
{
    // Random points untangled into simple polygons with deep notches and
    // spikes, simplified as far as allowed: a removal that would cross the
    // path is refused. (Points visited twice are left out: edges through
    // them are told apart by position only.)
    int tried = 0;
    for (int seed = 0; seed < 200; ++seed)
    {
        std::mt19937 random(seed);
        std::vector<Vertex> v;
        for (int i = 0; i < 16; ++i)
            v.push_back(Vertex(Vector2f((float)(random() % 40), (float)(random() % 40))));
        for (bool changed = true; changed;)
        {
            changed = false;
            const size_t n = v.size();
            for (size_t i = 0; i < n && !changed; ++i)
                for (size_t j = i + 2; j < n && !changed; ++j)
                    if (!(i == 0 && j == n - 1) && SegmentsCross(v[i].p, v[i + 1].p, v[j].p, v[(j + 1) % n].p))
                    {
                        std::reverse(v.begin() + i + 1, v.begin() + j + 1);
                        changed = true;
                    }
        }
        SpriteMeshGenerator::path p(v, 40, 40, '-', 0.0F, 0.0F);
        bool repeated = false;
        for (size_t i = 0; i < p.GetVertices().size(); ++i)
            for (size_t j = i + 1; j < p.GetVertices().size(); ++j)
                repeated = repeated || p.GetVertices()[i].p == p.GetVertices()[j].p;
        if (repeated || p.GetVertices().size() < 6 || !IsSimple(p.GetVertices()))
            continue;
        ++tried;
        p.simplify(1.0F);
        EXPECT_TRUE(IsSimple(p.GetVertices())) << "seed " << seed;
    }
    EXPECT_GT(tried, 150);
}

TEST(SpriteMeshGenerator, Decompose_CornersWithinTolerance_ShareOneIndex)
{
    SpriteMeshGenerator generator;
    const std::vector<std::vector<Vector2f>> triangles = {
        {{0, 0}, {4, 0}, {0, 4}},
        {{4.000004F, 0}, {4, 4}, {0, 4.000006F}},
    };
    for (const std::vector<Vector2f>& t : triangles)
    {
        SpriteMeshGenerator::path p;
        for (const Vector2f& c : t)
            p.GetVertices().push_back(Vertex(c));
        p.SetSizeUnOptimized(4, 4);
        generator.GetPaths().push_back(p);
    }
    const Mesh mesh = Decompose(generator, false);
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_NEAR(mesh.TotalArea(), 16.0F, 1e-3F);
}

TEST(SpriteMeshGenerator, Coverage_EveryPixelAboveTheTolerance_IsInsideTheMesh)
{
    std::mt19937 random(12345);
    std::vector<uint8_t> noise(24 * 24);
    for (uint8_t& a : noise)
        a = (uint8_t)(random() & 0xFF);
    struct Shape { std::string name; Block block; uint8_t tolerance; };
    const Shape shapes[] = {
        {"circle", Block(16, 16, Solid([](int x, int y) { return (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) <= 49.0; })), 0},
        {"L", Block(16, 16, Solid([](int x, int y) { return (x >= 2 && x < 6 && y >= 2 && y < 14) || (y >= 2 && y < 6 && x >= 2 && x < 14); })), 0},
        {"ring", Ring(20, 2, 18, 6, 14), 0},
        {"two islands", Block(20, 12, Solid([](int x, int y) { return (x < 6 && y < 6) || (x >= 12 && x < 19 && y >= 4 && y < 11); })), 0},
        {"comb", Block(21, 12, Solid([](int x, int y) { return y < 3 || (x % 4 < 2 && y < 11); })), 0},
        {"noise", Block(24, 24, [&](int x, int y) { return noise[(size_t)y * 24 + x]; }), 128},
    };
    for (const Shape& s : shapes)
        for (float detail : {-1.0F, 0.0F, 1.0F})
            for (unsigned extrude : {0u, 1u, 3u})
            {
                SCOPED_TRACE(s.name + " detail " + std::to_string(detail) + " extrude " + std::to_string(extrude));
                SpriteMeshGenerator generator;
                generator.MakeShape(s.block.pixels.data(), s.block.width, s.block.height, detail, s.tolerance, true, extrude, 1.0F);
                for (const SpriteMeshGenerator::path& p : generator.GetPaths())
                    EXPECT_TRUE(IsSimple(p.GetVertices()));
                const Mesh mesh = Decompose(generator);
                for (size_t i = 0; i < mesh.indices.size(); ++i)
                    ASSERT_LT(mesh.indices[i], mesh.vertices.size());
                int missed = 0;
                for (int y = 0; y < s.block.height; ++y)
                    for (int x = 0; x < s.block.width; ++x)
                        if (s.block.Alpha(x, y) > s.tolerance && !mesh.Covers(x + 0.5F, y + 0.5F))
                            ++missed;
                EXPECT_EQ(missed, 0);
            }
}

TEST(SpriteMeshGenerator, Decompose_PastSixteenBitIndices_WritesNothing)
{
    // Islands of 2 x 2 pixels, 5 apart: four vertices each that no neighbour shares.
    struct Case { int rows; bool fits; };
    for (const Case& c : {Case{127, true}, Case{128, false}})
    {
        const Block block(640, c.rows * 5, Solid([](int x, int y) { return x % 5 < 2 && y % 5 < 2; }));
        SpriteMeshGenerator generator;
        generator.MakeShape(block.pixels.data(), block.width, block.height, 0.0F, 0, true, 0, 1.0F);
        ASSERT_EQ(generator.GetPaths().size(), 128u * c.rows);
        dynamic_array<Vector2f> vertices;
        dynamic_array<uint16_t> indices;
        vertices.push_back(Vector2f(7, 7));
        EXPECT_EQ(generator.Decompose(&vertices, &indices, true), c.fits) << c.rows;
        if (c.fits)
        {
            EXPECT_EQ(vertices.size(), 4u * 128u * c.rows);
        }
        else
        {
            EXPECT_EQ(vertices.size(), 1u);
            EXPECT_TRUE(indices.empty());
        }
    }
}
