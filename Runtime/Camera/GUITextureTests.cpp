#include "Runtime/Camera/GUITexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    struct Vertex
    {
        float x, y, z;
        ColorRGBA32 color;
        float u, v;
    };

    class GUITextureTest : public CameraTest
    {
    protected:
        Texture2D& MakeTexture(int width, int height)
        {
            Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
            EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, 0));
            return *texture;
        }
        // The one draw's vertices, in chunk order.
        std::vector<Vertex> DrawnVertices() const
        {
            std::vector<Vertex> vertices;
            if (device.GetDraws().size() != 1)
                return vertices;
            const std::vector<uint8_t>& bytes = device.GetDraws()[0].vertexBytes;
            vertices.resize(bytes.size() / sizeof(Vertex));
            std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(Vertex));
            return vertices;
        }
        std::vector<uint16_t> DrawnIndices() const { return device.GetDraws().size() == 1 ? device.GetDraws()[0].indices : std::vector<uint16_t>(); }
    };
}

TEST_F(GUITextureTest, PlainQuad_SnapsToPixels_IsBuiltInvertedForAYDownScreen_AndZeroBordersKeepIt)
{
    Texture2D& texture = MakeTexture(4, 4);
    Zuvev::Material* material = MakeMaterial();
    const ColorRGBA32 color(10, 20, 30, 40);
    for (bool bordered : {false, true})
    {
        SCOPED_TRACE(bordered ? "the bordered form with zero borders" : "the plain form");
        device.ClearRecord();
        if (bordered)
            DrawGUITexture(Rectf(10.4F, 5.0F, 20.2F, 10.0F), &texture, 0, 0, 0, 0, color, material);
        else
            DrawGUITexture(Rectf(10.4F, 5.0F, 20.2F, 10.0F), &texture, Rectf(0.0F, 0.0F, 1.0F, 1.0F), 0, 0, 0, 0, color, material);
        const std::vector<Vertex> vertices = DrawnVertices();
        ASSERT_EQ(4u, vertices.size());
        const float expected[4][4] = {{10, 15, 0, 0}, {31, 15, 1, 0}, {10, 5, 0, 1}, {31, 5, 1, 1}};  // x, y, u, v
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(expected[i][0], vertices[i].x) << i;
            EXPECT_EQ(expected[i][1], vertices[i].y) << i;
            EXPECT_EQ(expected[i][2], vertices[i].u) << i;
            EXPECT_EQ(expected[i][3], vertices[i].v) << i;
            EXPECT_EQ(0.0F, vertices[i].z);
            EXPECT_EQ(color.a, vertices[i].color.a);
        }
        EXPECT_EQ((std::vector<uint16_t>{0, 2, 1, 1, 2, 3}), DrawnIndices());
    }
}

TEST_F(GUITextureTest, NineSlice_HasSixteenVerticesAndFiftyFourIndices_WithBorderTextureCoordinates)
{
    Texture2D& texture = MakeTexture(4, 8);
    DrawGUITexture(Rectf(0.0F, 0.0F, 16.0F, 16.0F), &texture, 1, 2, 2, 4, ColorRGBA32(255, 255, 255, 255), MakeMaterial());
    const std::vector<Vertex> vertices = DrawnVertices();
    ASSERT_EQ(16u, vertices.size());
    const float xs[4] = {0, 1, 14, 16}, us[4] = {0, 0.25F, 0.5F, 1};
    const float ys[4] = {16, 12, 2, 0}, vs[4] = {0, 0.5F, 0.75F, 1};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const Vertex& vertex = vertices[4 * row + column];
            EXPECT_EQ(xs[column], vertex.x) << row << "," << column;
            EXPECT_EQ(ys[row], vertex.y) << row << "," << column;
            EXPECT_FLOAT_EQ(us[column], vertex.u) << row << "," << column;
            EXPECT_FLOAT_EQ(vs[row], vertex.v) << row << "," << column;
        }
    const std::vector<uint16_t> indices = DrawnIndices();
    ASSERT_EQ(54u, indices.size());
    // Cell (1, 2): i = 6.
    EXPECT_EQ((std::vector<uint16_t>{6, 10, 7, 7, 10, 11}), std::vector<uint16_t>(indices.begin() + 30, indices.begin() + 36));
}

TEST_F(GUITextureTest, NullTexture_IsLoggedAndDrawsNothing)
{
    LogCapture log;
    DrawGUITexture(Rectf(0.0F, 0.0F, 16.0F, 16.0F), nullptr, ColorRGBA32(255, 255, 255, 255), MakeMaterial());
    EXPECT_TRUE(log.Contains("DrawGUITexture: texture is null"));
    EXPECT_TRUE(device.GetDraws().empty());
}
