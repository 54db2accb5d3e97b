#include "Runtime/Graphics/SpriteUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Geometry/SpriteMeshGenerator.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
class SpriteUtilityTest : public Texture2DOnRecordingDeviceTest
{
protected:
    // An RGBA texture whose pixel (x, y) has the alpha given.
    Texture2D& MakeAlphaTexture(int width, int height, const std::function<uint8_t(int, int)>& alpha)
    {
        Texture2D& texture = MakeTexture(width, height);
        std::vector<ColorRGBA32> pixels(Pixels(width, height, alpha));
        texture.SetPixels32(0, pixels.data(), (int)pixels.size());
        return texture;
    }
    static std::vector<ColorRGBA32> Pixels(int width, int height, const std::function<uint8_t(int, int)>& alpha)
    {
        std::vector<ColorRGBA32> pixels((size_t)width * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[(size_t)y * width + x] = ColorRGBA32(10, 20, 30, alpha(x, y));
        return pixels;
    }
};

std::function<uint8_t(int, int)> Solid(const std::function<bool(int, int)>& inside)
{
    return [inside](int x, int y) { return inside(x, y) ? (uint8_t)255 : (uint8_t)0; };
}

float Winding(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

dynamic_array<SpriteVertex> Vertices(std::initializer_list<Vector2f> points)
{
    dynamic_array<SpriteVertex> vertices;
    for (const Vector2f& p : points)
    {
        SpriteVertex v;
        v.pos = Vector3f(p.x, p.y, 0.0F);
        v.uv = Vector2f(0.0F, 0.0F);
        vertices.push_back(v);
    }
    return vertices;
}

dynamic_array<uint16_t> Indices(std::initializer_list<uint16_t> values)
{
    dynamic_array<uint16_t> indices;
    for (uint16_t i : values)
        indices.push_back(i);
    return indices;
}
}

TEST(SpriteUtility, GetSpriteMeshRectPixelBounds_RoundsOutClampsAndRejects)
{
    struct Case { Rectf rect; bool unusable; int x0, y0, x1, y1; };
    const Case cases[] = {
        {Rectf(-0.5F, 0, 10, 10), true, -1, 0, 10, 10},
        {Rectf(0, 0, 64.5F, 64), false, 0, 0, 64, 64},   // one pixel of overshoot, clamped
        {Rectf(0, 0, 10, 65.5F), true, 0, 0, 10, 64},    // two pixels over
        {Rectf(64, 0, 0, 10), true, 64, 0, 64, 10},      // empty after clamping
        {Rectf(0, 63.5F, 10, 1), false, 0, 63, 10, 64},
        {Rectf(2.5F, 1.25F, 8, 4), false, 2, 1, 11, 6},
    };
    for (const Case& c : cases)
    {
        int x0, y0, x1, y1;
        EXPECT_EQ(GetSpriteMeshRectPixelBounds(64, 64, c.rect, x0, y0, x1, y1), c.unusable) << c.rect.x << ", " << c.rect.y;
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
    }
}

TEST_F(SpriteUtilityTest, GenerateSpriteOutline_UnusableRectOrUnreadablePixels_ProducesNoMesh)
{
    Texture2D& texture = MakeAlphaTexture(64, 64, [](int, int) { return (uint8_t)255; });
    texture.Apply(false, true);  // keeps no pixels
    ASSERT_FALSE(texture.IsReadable());

    dynamic_array<SpriteVertex> vertices = Vertices({Vector2f(5, 5)});
    dynamic_array<uint16_t> indices = Indices({0, 0, 0});
    Polygon2DPaths outlines;
    Rectf outRect(7, 7, 7, 7);
    Vector4f uv(0, 0, 0, 0);
    LogCapture log;

    // Outside the texture: nothing at all.
    GenerateSpriteOutline(&texture, 100.0F, Rectf(-0.5F, 0, 10, 10), Vector2f(0, 0), 1.0F, 0, true, 1, false, &outlines,
                          &vertices, &indices, &outRect, &uv);
    EXPECT_EQ(uv, Vector4f(0, 0, 0, 0));
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FALSE(GenerateSpriteOutline(&texture, 100.0F, Rectf(0, 0, 64, 32), Vector2f(0, 0), 1.0F, 0, true, 1, false,
                                       &outlines, &vertices, &indices, &outRect, &uv));
    EXPECT_EQ(1u, log.Count("Sprite outline generation failed - could not read texture pixel data. Did you forget to make "
                            "the texture readable?"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].instanceID, texture.GetInstanceID());
    EXPECT_EQ(uv, Vector4f(100, 32, 100, 16));  // written before the pixels are read
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_EQ(indices.size(), 3u);
    EXPECT_TRUE(outlines.empty());
    EXPECT_EQ(outRect, Rectf(7, 7, 7, 7));
}

TEST_F(SpriteUtilityTest, GenerateSpriteOutline_MapsDetailAndExtrudeForTheGenerator)
{
    // A single solid pixel (grown by the extrude) and a circle (shaped by the detail).
    const int size = 96;
    const auto dot = Solid([](int x, int y) { return x == 48 && y == 48; });
    const auto circle = Solid([](int x, int y) { return (x - 47.5) * (x - 47.5) + (y - 47.5) * (y - 47.5) <= 30.0 * 30.0; });
    struct Case { const char* name; std::function<uint8_t(int, int)> alpha; float detail; unsigned extrude; float generatorDetail;
                  unsigned generatorExtrude; float otherDetail; unsigned otherExtrude; };
    const Case cases[] = {
        {"detail 1", circle, 1.0F, 1, 0.0F, 1, 1.0F, 1},
        {"detail 0.25", circle, 0.25F, 1, 0.75F, 1, 0.25F, 1},
        {"extrude 40", dot, 0.5F, 40, 0.5F, 32, 0.5F, 40},
        {"extrude 0", dot, 0.5F, 0, 0.5F, 1, 0.5F, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D& texture = MakeAlphaTexture(size, size, c.alpha);
        Polygon2DPaths outlines;
        Rectf outRect;
        GenerateSpriteOutline(&texture, 1.0F, Rectf(0, 0, size, size), Vector2f(0, 0), c.detail, 0, true, c.extrude, false,
                              &outlines, nullptr, nullptr, &outRect, nullptr);

        // What the generator gives for the mapped values, and for the unmapped ones.
        const std::vector<ColorRGBA32> pixels = Pixels(size, size, c.alpha);
        auto outline = [&](float detail, unsigned extrude, Rectf& bounds) {
            SpriteMeshGenerator generator;
            generator.MakeShape(pixels.data(), size, size, detail, 0, true, extrude, 1.0F);
            if (!generator.FindBounds(bounds))
                bounds = Rectf(0, 0, size, size);
            std::vector<Vector2f> points;
            for (int i = 0; i < (int)generator.GetPaths().size(); ++i)
            {
                const SpriteMeshGenerator::path optimized = generator.GetOptimizedPath(i);
                for (const SpriteMeshGenerator::vertex& v : optimized.GetVertices())
                    points.push_back(Vector2f(v.p.x - size / 2, v.p.y - size / 2));
            }
            return points;
        };
        Rectf expectedRect, otherRect;
        const std::vector<Vector2f> expected = outline(c.generatorDetail, c.generatorExtrude, expectedRect);
        const std::vector<Vector2f> other = outline(c.otherDetail, c.otherExtrude, otherRect);
        ASSERT_TRUE(expected != other || !(expectedRect == otherRect)) << "the case does not tell the values apart";

        std::vector<Vector2f> actual;
        for (const Polygon2DPath& path : outlines)
            actual.insert(actual.end(), path.begin(), path.end());
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(outRect, expectedRect);
    }
}

TEST_F(SpriteUtilityTest, GenerateSpriteOutline_Mesh_ReversesTrianglesAndPlacesVerticesAroundThePivot)
{
    // An L inside a 16 x 8 texture; the rect starts off the pixel grid.
    const auto alpha = Solid([](int x, int y) { return x >= 3 && x < 10 && y >= 2 && (y < 4 || x < 5); });
    Texture2D& texture = MakeAlphaTexture(16, 8, alpha);
    const Rectf rect(2.5F, 1.0F, 8.0F, 6.0F);  // pixels x 2..10, y 1..6
    const Vector2f offset(1.0F, -0.5F);
    const float ppu = 4.0F;
    const float D = 9 * 0.5F + offset.x - 0.5F, E = 6 * 0.5F + offset.y;

    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
    Rectf outRect;
    Vector4f uv;
    EXPECT_TRUE(GenerateSpriteOutline(&texture, ppu, rect, offset, -1.0F, 0, true, 1, false, nullptr, &vertices, &indices,
                                      &outRect, &uv));
    EXPECT_EQ(uv, Vector4f(ppu, D + rect.x, ppu, E + rect.y));

    // The generator on the same block, as the mesh should be before conversion.
    const std::vector<ColorRGBA32> all = Pixels(16, 8, alpha);
    std::vector<ColorRGBA32> block;
    for (int y = 1; y < 7; ++y)
        block.insert(block.end(), all.begin() + y * 16 + 2, all.begin() + y * 16 + 11);
    SpriteMeshGenerator generator;
    generator.MakeShape(block.data(), 9, 6, -1.0F, 0, true, 1, 1.0F);
    dynamic_array<Vector2f> expectedVertices;
    dynamic_array<uint16_t> expectedIndices;
    ASSERT_TRUE(generator.Decompose(&expectedVertices, &expectedIndices, true));
    Rectf expectedRect;
    ASSERT_TRUE(generator.FindBounds(expectedRect));
    EXPECT_EQ(outRect, expectedRect);

    ASSERT_EQ(vertices.size(), expectedVertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        EXPECT_EQ(vertices[i].pos, Vector3f((expectedVertices[i].x - D) / ppu, (expectedVertices[i].y - E) / ppu, 0.0F));
        EXPECT_EQ(vertices[i].uv, Vector2f(0, 0));
    }
    ASSERT_EQ(indices.size(), expectedIndices.size());
    ASSERT_GT(indices.size(), 0u);
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_EQ(indices[i], expectedIndices[indices.size() - 1 - i]);
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        const size_t g = indices.size() - 3 - t;  // the same triangle in the generator's order
        const float ours = Winding(Vector2f(vertices[indices[t]].pos.x, vertices[indices[t]].pos.y),
                                   Vector2f(vertices[indices[t + 1]].pos.x, vertices[indices[t + 1]].pos.y),
                                   Vector2f(vertices[indices[t + 2]].pos.x, vertices[indices[t + 2]].pos.y));
        const float theirs = Winding(expectedVertices[expectedIndices[g]], expectedVertices[expectedIndices[g + 1]],
                                     expectedVertices[expectedIndices[g + 2]]);
        EXPECT_LT(ours * theirs, 0.0F) << t;
    }
}

TEST_F(SpriteUtilityTest, GenerateSpriteOutline_GivenOutlines_AreTriangulatedAsGiven)
{
    Texture2D& texture = MakeAlphaTexture(64, 64, [](int, int) { return (uint8_t)0; });
    Polygon2DPaths outlines(1);
    for (const Vector2f& p : {Vector2f(10, 10), Vector2f(30.5F, 10), Vector2f(30.5F, 30), Vector2f(10, 30)})
        outlines[0].push_back(p);
    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
    GenerateSpriteOutline(&texture, 10.0F, Rectf(10, 10, 20, 20), Vector2f(0, 0), 1.0F, 0, true, 1, true, &outlines, &vertices,
                          &indices, nullptr, nullptr);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(indices.size(), 6u);
    // Not rounded: the half pixel stays.
    float maxX = -1e9F;
    for (const SpriteVertex& v : vertices)
        maxX = std::max(maxX, v.pos.x);
    EXPECT_FLOAT_EQ(maxX, 1.05F);
}

TEST_F(SpriteUtilityTest, GenerateSpriteOutline_PastSixteenBitIndices_LogsTheSpriteAndLeavesNoMesh)
{
    // 120 x 120 islands of 2 x 2 pixels, 7 apart so that even grown by the
    // least extrude they stay apart: more than 65,535 vertices in all.
    Texture2D& texture = MakeAlphaTexture(840, 840, Solid([](int x, int y) { return x % 7 < 2 && y % 7 < 2; }));
    Sprite& sprite = MakeObject<Sprite>();
    sprite.SetName("Sprinkles");
    dynamic_array<SpriteVertex> vertices = Vertices({Vector2f(1, 1)});
    dynamic_array<uint16_t> indices = Indices({0, 0, 0});
    LogCapture log;
    EXPECT_FALSE(GenerateSpriteOutline(&texture, 100.0F, Rectf(0, 0, 840, 840), Vector2f(0, 0), 1.0F, 0, true, 0, false,
                                       nullptr, &vertices, &indices, nullptr, nullptr, &sprite));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("'Sprinkles'"));
    EXPECT_EQ(log.Entries()[0].instanceID, sprite.GetInstanceID());
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
}

TEST(SpriteUtility, GenerateOutlineFromMeshData_WalksTheBoundaryEdges)
{
    // A quad of two triangles: the diagonal is shared, the four sides are not.
    const dynamic_array<SpriteVertex> quad = Vertices({Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)});
    dynamic_array<Vector2f> outline;
    outline.push_back(Vector2f(9, 9));
    GenerateOutlineFromMeshData(Indices({0, 1, 2, 0, 2, 3}), quad, outline);
    ASSERT_EQ(outline.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        // Consecutive points are one side apart: the walk never takes the diagonal.
        const Vector2f& a = outline[i];
        const Vector2f& b = outline[(i + 1) % 4];
        EXPECT_FLOAT_EQ(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 1.0F) << i;
    }

    // Two islands follow one another; a triangle naming a missing vertex adds nothing.
    const dynamic_array<SpriteVertex> two = Vertices({Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1),
                                                      Vector2f(5, 5), Vector2f(6, 5), Vector2f(5, 6)});
    GenerateOutlineFromMeshData(Indices({0, 1, 2, 3, 4, 5, 0, 1, 40}), two, outline);
    EXPECT_EQ(outline.size(), 6u);

    // Every edge shared: no outline.
    GenerateOutlineFromMeshData(Indices({0, 1, 2, 0, 2, 1}), quad, outline);
    EXPECT_TRUE(outline.empty());
}
