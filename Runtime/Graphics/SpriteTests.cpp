#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    class SpriteTest : public SceneTest::SceneFixture
    {
    protected:
        template<class T>
        T& Make()
        {
            T* object = CreateObjectFromCode<T>();
            m_Made.push_back(object->GetInstanceID());
            return *object;
        }
        Texture2D& MakeTexture(int width, int height)
        {
            Texture2D& texture = Make<Texture2D>();
            EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, 0));
            return texture;
        }
        // An RGBA texture that keeps its pixels, opaque where inside says so.
        Texture2D& MakeAlphaTexture(int width, int height, const std::function<bool(int, int)>& inside)
        {
            Texture2D& texture = MakeTexture(width, height);
            std::vector<ColorRGBA32> pixels((size_t)width * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[(size_t)y * width + x] = ColorRGBA32(200, 100, 50, inside(x, y) ? 255 : 0);
            texture.SetPixels32(0, pixels.data(), (int)pixels.size());
            return texture;
        }
        // The 64 x 32 quad of a 64 x 32 texture around the pivot, awake.
        Sprite& MakeQuad(Texture2D& texture, const Vector2f& pivot = Vector2f(0.5F, 0.5F))
        {
            Sprite& sprite = Make<Sprite>();
            sprite.Initialize(&texture, Rectf(0, 0, 64, 32), pivot, 100.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
            sprite.AwakeFromLoad(kDefaultAwakeFromLoad);
            return sprite;
        }
        void TearDown() override
        {
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            SceneTest::SceneFixture::TearDown();
        }

    private:
        std::vector<int> m_Made;
    };

    const dynamic_array<SpriteVertex>& VerticesOf(Sprite& sprite) { return sprite.GetRenderDataForPlayMode().GetSharedData()->vertices; }

    void ExpectNear(const Vector4f& expected, const Vector4f& actual)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-6F);
        EXPECT_NEAR(expected.y, actual.y, 1e-6F);
        EXPECT_NEAR(expected.z, actual.z, 1e-6F);
        EXPECT_NEAR(expected.w, actual.w, 1e-6F);
    }
}

TEST_F(SpriteTest, Initialize_BuildsAQuadAroundThePivot_WithUVsOfTheRectangle)
{
    Texture2D& texture = MakeTexture(64, 32);
    Sprite& sprite = MakeQuad(texture);
    const SpriteRenderData& data = sprite.GetRenderDataForPlayMode();
    ExpectNear(Vector4f(100, 32, 100, 16), data.uvTransform);
    EXPECT_FALSE(data.uvDirty);
    const dynamic_array<SpriteVertex>& vertices = VerticesOf(sprite);
    ASSERT_EQ(4u, vertices.size());
    const Vector2f positions[4] = {Vector2f(-0.32F, 0.16F), Vector2f(0.32F, 0.16F), Vector2f(-0.32F, -0.16F), Vector2f(0.32F, -0.16F)};
    const Vector2f uvs[4] = {Vector2f(0, 1), Vector2f(1, 1), Vector2f(0, 0), Vector2f(1, 0)};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(positions[i].x, vertices[i].pos.x, 1e-6F) << i;
        EXPECT_NEAR(positions[i].y, vertices[i].pos.y, 1e-6F) << i;
        EXPECT_EQ(0.0F, vertices[i].pos.z);
        EXPECT_NEAR(uvs[i].x, vertices[i].uv.x, 1e-6F) << i;
        EXPECT_NEAR(uvs[i].y, vertices[i].uv.y, 1e-6F) << i;
    }
    const dynamic_array<uint16_t>& indices = sprite.GetRenderDataForPlayMode().GetSharedData()->indices;
    const uint16_t expected[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(6u, indices.size());
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(), expected));

    // A tight request for a rectangle under 32 pixels wide: a quad, the type still recorded.
    Sprite& narrow = Make<Sprite>();
    narrow.Initialize(&texture, Rectf(0, 0, 31, 32), Vector2f(0.5F, 0.5F), 100.0F, 0, kSpriteMeshTypeTight, Vector4f(), false, nullptr);
    EXPECT_EQ(4u, VerticesOf(narrow).size());
    EXPECT_EQ(kSpriteMeshTypeTight, narrow.GetMeshType());
    EXPECT_EQ(1u << 6, narrow.GetRenderDataForPlayMode().settingsRaw);
}

TEST_F(SpriteTest, PackingRotation_MirrorsTurnsOrLeavesTheUVs)
{
    Texture2D& texture = MakeTexture(64, 32);
    Sprite& sprite = MakeQuad(texture);
    struct Case { SpritePackingRotation rotation; Vector2f uv0; Vector2f uv3; };
    // Vertex 0 is the upper left corner (-0.32, 0.16), vertex 3 the lower right.
    const Case cases[] = {
        {kSPRNone, Vector2f(0, 1), Vector2f(1, 0)},
        {kSPRFlipHorizontal, Vector2f(1, 1), Vector2f(0, 0)},
        {kSPRFlipVertical, Vector2f(0, 0), Vector2f(1, 1)},
        {kSPRRotate180, Vector2f(1, 0), Vector2f(0, 1)},
        // y feeds u and x feeds v: ((16 + 32) / 64, (-32 + 16) / 32).
        {kSPRRotate90, Vector2f(0.75F, -0.5F), Vector2f(0.25F, 1.5F)},
        // Left as the previous case made them.
        {(SpritePackingRotation)5, Vector2f(0.75F, -0.5F), Vector2f(0.25F, 1.5F)},
    };
    SpriteRenderData& data = sprite.GetRenderDataForPlayMode();
    for (const Case& c : cases)
    {
        data.SetPackingRotation(c.rotation);
        data.CalculateUVsIfNeeded(true, Vector2f(0.5F, 0.5F), sprite.GetRect());
        const dynamic_array<SpriteVertex>& vertices = VerticesOf(sprite);
        EXPECT_NEAR(c.uv0.x, vertices[0].uv.x, 1e-6F) << c.rotation;
        EXPECT_NEAR(c.uv0.y, vertices[0].uv.y, 1e-6F) << c.rotation;
        EXPECT_NEAR(c.uv3.x, vertices[3].uv.x, 1e-6F) << c.rotation;
        EXPECT_NEAR(c.uv3.y, vertices[3].uv.y, 1e-6F) << c.rotation;
    }
}

TEST_F(SpriteTest, AStoredPackingRotationPastTheLast_ReadsAsNone_WithAWarningNamingTheSprite)
{
    Texture2D& texture = MakeTexture(64, 32);
    Sprite& stored = MakeQuad(texture);
    stored.SetName("Stored");
    Sprite& read = Make<Sprite>();
    for (unsigned bits : { 15u, 5u, (unsigned)kSPRRotate90 })
    {
        SpriteRenderData& data = stored.GetRenderDataForPlayMode();
        data.settingsRaw = (data.settingsRaw & ~(0xFu << 2)) | (bits << 2);
        const std::vector<uint8_t> bytes = WriteToBytes(stored);
        LogCapture log;
        ReadFromBytes<false>(bytes, read);
        const bool inRange = bits <= kSPRRotate90;
        EXPECT_EQ(inRange ? (int)bits : (int)kSPRNone, (int)read.GetRenderDataForPlayMode().GetPackingRotation()) << bits;
        EXPECT_EQ(!inRange, log.Contains("the packing rotation of m_RD of 'Stored' is out of range")) << bits << "\n" << log.Text();
        EXPECT_EQ(stored.GetRect().width, read.GetRect().width) << "the rest of the sprite loads";
    }
}

TEST_F(SpriteTest, GetBounds_CoversTheRectangleAroundThePivot_MirroredOnFlippedAxes)
{
    Texture2D& texture = MakeTexture(64, 32);
    Sprite& sprite = MakeQuad(texture, Vector2f(0.0F, 0.5F));
    const AABB plain = sprite.GetBounds(Vector2f(0, 0), false, false);
    EXPECT_NEAR(0.0F, plain.GetMin().x, 1e-6F);
    EXPECT_NEAR(0.64F, plain.GetMax().x, 1e-6F);
    const AABB flipped = sprite.GetBounds(Vector2f(0, 0), true, false);
    EXPECT_NEAR(-0.64F, flipped.GetMin().x, 1e-6F);
    EXPECT_LE(flipped.GetMax().x, 1e-6F);
    EXPECT_NEAR(0.1F, flipped.GetExtent().z, 1e-6F);
    EXPECT_EQ(0.0F, flipped.GetCenter().z);

    Sprite& low = MakeQuad(texture, Vector2f(0.5F, 0.0F));
    const AABB up = low.GetBounds(Vector2f(1, 2), false, true);
    EXPECT_NEAR(-2.32F, up.GetMin().y, 1e-5F);
    EXPECT_NEAR(-2.0F, up.GetMax().y, 1e-5F);
    EXPECT_NEAR(1.0F, up.GetCenter().x, 1e-6F);
}

TEST_F(SpriteTest, UVsAndPadding_OfTheTextureRectangleInsideAndAroundTheBorder_WholeTextureWhenUnresolved)
{
    Texture2D& texture = MakeTexture(128, 64);
    Sprite& sprite = Make<Sprite>();
    sprite.Initialize(&texture, Rectf(16, 0, 64, 64), Vector2f(0, 0), 10.0F, 1, kSpriteMeshTypeFullRect, Vector4f(8, 16, 24, 32), false, nullptr);
    ExpectNear(Vector4f(0.125F, 0.0F, 0.625F, 1.0F), sprite.GetOuterUVs(true));
    ExpectNear(Vector4f(0.1875F, 0.25F, 0.4375F, 0.5F), sprite.GetInnerUVs(true));
    ExpectNear(Vector4f(0, 0, 0, 0), sprite.GetPadding(true));

    sprite.SetPacking(Rectf(0, 0, 8, 8), true, false);
    EXPECT_TRUE(sprite.GetRenderDataForPlayMode().IsPackedTightly());
    sprite.SetPacking(Rectf(0, 0, 8, 8), true, true);
    EXPECT_FALSE(sprite.GetRenderDataForPlayMode().IsPackedTightly());

    DestroySingleObject(&texture);
    ExpectNear(Vector4f(0, 0, 1, 1), sprite.GetOuterUVs(true));
    ExpectNear(Vector4f(0, 0, 1, 1), sprite.GetInnerUVs(true));
    sprite.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(sprite.GetRenderDataForPlayMode().uvDirty) << "no texture, no UVs";
}

TEST_F(SpriteTest, MeshBlockHeldByAJob_IsNeverWritten_TheSpriteGetsAnExactCopy)
{
    Texture2D& texture = MakeTexture(64, 32);
    Sprite& sprite = MakeQuad(texture);
    SpriteRenderData& data = sprite.GetRenderDataForPlayMode();
    SharedSpriteRenderData* held = data.GetSharedData();
    held->AddRef();  // as a render job does

    sprite.Initialize(&texture, Rectf(0, 0, 32, 32), Vector2f(0.5F, 0.5F), 100.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
    EXPECT_NE(held, data.GetSharedData());
    EXPECT_NEAR(-0.32F, held->vertices[0].pos.x, 1e-6F) << "the job still reads the old mesh";
    EXPECT_NEAR(-0.16F, data.GetSharedData()->vertices[0].pos.x, 1e-6F);
    EXPECT_EQ(1, data.GetSharedData()->GetRefCount());

    // A copy sized exactly, with the source's labels.
    SharedSpriteRenderData* current = data.GetSharedData();
    current->AddRef();
    data.UnshareData();
    SharedSpriteRenderData* copy = data.GetSharedData();
    ASSERT_NE(current, copy);
    EXPECT_EQ(copy->vertices.size(), copy->vertices.capacity());
    EXPECT_EQ(copy->indices.size(), copy->indices.capacity());
    EXPECT_EQ(6u, copy->indices.size());
    EXPECT_EQ(current->indices.get_memory_label(), copy->indices.get_memory_label());
    current->Release(kMemSprites);
    held->Release(kMemSprites);
}

TEST_F(SpriteTest, ReloadAll_MarksEverySpriteStale)
{
    Texture2D& texture = MakeTexture(64, 32);
    Sprite& a = MakeQuad(texture);
    Sprite& b = MakeQuad(texture);
    ASSERT_FALSE(a.GetRenderDataForPlayMode().uvDirty);
    Sprite::ReloadAll();
    EXPECT_TRUE(a.GetRenderDataForPlayMode().uvDirty);
    EXPECT_TRUE(b.GetRenderDataForPlayMode().uvDirty);
    a.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FALSE(a.GetRenderDataForPlayMode().uvDirty);
}

TEST_F(SpriteTest, TightMesh_TracedFromTheAlpha_WithinTheRectangle_PaddingAndUVsOfItsTightBounds)
{
    // A 64 x 64 disc of radius 24 around (32, 32), its bounds 8..56.
    Texture2D& texture = MakeAlphaTexture(64, 64, [](int x, int y) {
        const float dx = (float)x + 0.5F - 32.0F, dy = (float)y + 0.5F - 32.0F;
        return dx * dx + dy * dy <= 24.0F * 24.0F;
    });
    Sprite& sprite = Make<Sprite>();
    sprite.Initialize(&texture, Rectf(0, 0, 64, 64), Vector2f(0.5F, 0.5F), 32.0F, 0, kSpriteMeshTypeTight, Vector4f(16, 16, 16, 16), false, nullptr);
    sprite.AwakeFromLoad(kDefaultAwakeFromLoad);
    const SpriteRenderData& data = sprite.GetRenderDataForPlayMode();
    EXPECT_EQ(kSpriteMeshTypeTight, sprite.GetMeshType());
    const dynamic_array<SpriteVertex>& vertices = VerticesOf(sprite);
    ASSERT_GE(vertices.size(), 3u);
    EXPECT_LT(vertices.size(), 40u);
    EXPECT_EQ(0u, data.GetSharedData()->indices.size() % 3);
    for (const SpriteVertex& v : vertices)
    {
        EXPECT_LE(std::fabs(v.pos.x), 1.0F + 1e-5F);  // half the rectangle: 32 pixels
        EXPECT_LE(std::fabs(v.pos.y), 1.0F + 1e-5F);
        EXPECT_GE(v.uv.x, -1e-5F);
        EXPECT_LE(v.uv.x, 1.0F + 1e-5F);
    }
    // The tight rectangle lies inside the sprite's, the padding is what it leaves out.
    const Rectf& tr = data.textureRect;
    EXPECT_GT(tr.width, 0.0F);
    EXPECT_LT(tr.width, 64.0F);
    const Vector4f padding = sprite.GetPadding(true);
    EXPECT_EQ(tr.x, padding.x);
    EXPECT_NEAR(64.0F - tr.x - tr.width, padding.z, 1e-5F);
    EXPECT_GT(padding.x, 0.0F);
    ExpectNear(Vector4f(tr.x / 64, tr.y / 64, (tr.x + tr.width) / 64, (tr.y + tr.height) / 64), sprite.GetOuterUVs(true));
    // The border counts from the whole rectangle: the padding takes its part.
    EXPECT_NEAR((tr.x + 16.0F - padding.x) / 64.0F, sprite.GetInnerUVs(true).x, 1e-6F);
    // A UV maps the vertex back to its texture pixel.
    EXPECT_NEAR((vertices[0].pos.x * 32.0F + 32.0F) / 64.0F, vertices[0].uv.x, 1e-5F);

    // The bounds stay the whole rectangle.
    const AABB bounds = sprite.GetBounds(Vector2f(0, 0), false, false);
    EXPECT_NEAR(1.0F, bounds.GetExtent().x, 1e-6F);
}

TEST_F(SpriteTest, TightMesh_OutsideTheTexture_LeavesNoMeshAndAwakesWithoutNaN)
{
    Texture2D& texture = MakeAlphaTexture(64, 64, [](int, int) { return true; });
    Sprite& sprite = Make<Sprite>();
    Polygon2DPaths outlines(1);
    for (const Vector2f& p : {Vector2f(64, 0), Vector2f(100, 0), Vector2f(100, 40)})
        outlines[0].push_back(p);
    // Starts at the texture's right edge: nothing to trace.
    sprite.Initialize(&texture, Rectf(64, 0, 40, 40), Vector2f(0.25F, 0.5F), 100.0F, 0, kSpriteMeshTypeTight, Vector4f(), true, &outlines);
    EXPECT_EQ(0u, VerticesOf(sprite).size());
    EXPECT_EQ(Rectf(64, 0, 0, 0), sprite.GetRenderDataForPlayMode().textureRect);
    sprite.AwakeFromLoad(kDefaultAwakeFromLoad);
    const Vector4f uvTransform = sprite.GetRenderDataForPlayMode().uvTransform;
    EXPECT_FALSE(std::isnan(uvTransform.x + uvTransform.y + uvTransform.z + uvTransform.w));
    EXPECT_FALSE(std::isnan(sprite.GetInnerUVs(true).x));
}

TEST_F(SpriteTest, GenerateOutline_TracesTheAlphaInUnits_OrTakesAPolygonsMeshBoundary)
{
    // An opaque 32 x 32 square in the middle of a 64 x 64 texture.
    Texture2D& texture = MakeAlphaTexture(64, 64, [](int x, int y) { return x >= 16 && x < 48 && y >= 16 && y < 48; });
    Sprite& sprite = Make<Sprite>();
    sprite.Initialize(&texture, Rectf(0, 0, 64, 64), Vector2f(0.5F, 0.5F), 16.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
    Polygon2D traced;
    EXPECT_EQ(0, traced.GenerateFrom(sprite, Vector2f(10, 0), 0.0F, 0, false));
    ASSERT_EQ(1, traced.GetPathCount());
    for (const Vector2f& p : traced.GetPath(0))
    {
        // Units: the square spans +-1 around the pivot, moved by the offset;
        // the tracing grows the shape by up to two pixels (0.125).
        const float edge = std::max(std::fabs(p.x - 10.0F), std::fabs(p.y));
        EXPECT_GE(edge, 1.0F - 1e-5F) << p.x << " " << p.y;
        EXPECT_LE(edge, 1.125F + 1e-5F) << p.x << " " << p.y;
    }

    // A polygon sprite's outline is its mesh's boundary, already in units.
    Polygon2DPaths outlines(1);
    for (const Vector2f& p : {Vector2f(0, 0), Vector2f(64, 0), Vector2f(64, 64), Vector2f(0, 64)})
        outlines[0].push_back(p);
    Sprite& polygon = Make<Sprite>();
    polygon.Initialize(&texture, Rectf(0, 0, 64, 64), Vector2f(0.5F, 0.5F), 32.0F, 0, kSpriteMeshTypeTight, Vector4f(), true, &outlines);
    EXPECT_TRUE(polygon.IsPolygon());
    ASSERT_EQ(4u, VerticesOf(polygon).size());
    Polygon2D boundary;
    boundary.GenerateFrom(polygon, Vector2f(0, 0), 0.5F, 0, true);
    ASSERT_EQ(1, boundary.GetPathCount());
    ASSERT_EQ(4u, boundary.GetPath(0).size());
    for (const Vector2f& p : boundary.GetPath(0))
        EXPECT_TRUE(CompareApproximately(Vector2f(1, 1), Vector2f(std::fabs(p.x), std::fabs(p.y)), 1e-5F)) << p.x << " " << p.y;
}

namespace
{
    // What data of the vertex's first version stores: the UV after the position.
    struct OldSpriteVertex
    {
        Vector3f pos;
        Vector2f uv;
        static const char* GetTypeString() { return "SpriteVertex"; }
        template<class T>
        void Transfer(T& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(pos, "pos");
            transfer.Transfer(uv, "uv");
        }
    };

    struct OldRenderData
    {
        PPtr<Texture2D> texture, alphaTexture;
        dynamic_array<OldSpriteVertex> vertices;
        dynamic_array<uint16_t> indices;
        Rectf textureRect = Rectf(0, 0, 64, 32);
        Vector2f textureRectOffset;
        uint32_t settingsRaw = 0;
        Vector4f uvTransform = Vector4f(100, 32, 100, 16);
        static const char* GetTypeString() { return "SpriteRenderData"; }
        template<class T>
        void Transfer(T& transfer)
        {
            transfer.Transfer(texture, "texture");
            transfer.Transfer(alphaTexture, "alphaTexture");
            transfer.Transfer(vertices, "vertices");
            transfer.Transfer(indices, "indices");
            transfer.Align();
            transfer.Transfer(textureRect, "textureRect");
            transfer.Transfer(textureRectOffset, "textureRectOffset");
            transfer.Transfer(settingsRaw, "settingsRaw");
            transfer.Transfer(uvTransform, "uvTransform");
        }
    };

    struct OldSprite
    {
        ZuvevStr name = "Old";
        Rectf rect = Rectf(0, 0, 64, 32);
        Vector2f offset;
        Vector4f border;
        float pixelsToUnits = 100.0F;
        unsigned extrude = 0;
        bool isPolygon = false;
        OldRenderData rd;
        static const char* GetTypeString() { return "Sprite"; }
        template<class T>
        void Transfer(T& transfer)
        {
            transfer.Transfer(name, "m_Name");
            transfer.Transfer(rect, "m_Rect");
            transfer.Transfer(offset, "m_Offset");
            transfer.Transfer(border, "m_Border");
            transfer.Transfer(pixelsToUnits, "m_PixelsToUnits");
            transfer.Transfer(extrude, "m_Extrude");
            transfer.Transfer(isPolygon, "m_IsPolygon");
            transfer.Align();
            transfer.Transfer(rd, "m_RD");
            transfer.Align();
        }
    };

    void ExpectSameMesh(Sprite& expected, Sprite& actual)
    {
        const SharedSpriteRenderData& a = *expected.GetRenderDataForPlayMode().GetSharedData();
        const SharedSpriteRenderData& b = *actual.GetRenderDataForPlayMode().GetSharedData();
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        for (size_t i = 0; i < a.vertices.size(); ++i)
            EXPECT_EQ(a.vertices[i].pos, b.vertices[i].pos) << i;
        ASSERT_EQ(a.indices.size(), b.indices.size());
        EXPECT_TRUE(std::equal(a.indices.begin(), a.indices.end(), b.indices.begin()));
        EXPECT_EQ(expected.GetRect(), actual.GetRect());
        EXPECT_EQ(expected.GetOffset(), actual.GetOffset());
        EXPECT_EQ(expected.GetBorder(), actual.GetBorder());
        EXPECT_EQ(expected.GetPixelsToUnits(), actual.GetPixelsToUnits());
        EXPECT_EQ(expected.GetExtrude(), actual.GetExtrude());
        const SpriteRenderData& x = expected.GetRenderDataForPlayMode();
        const SpriteRenderData& y = actual.GetRenderDataForPlayMode();
        EXPECT_EQ(x.textureRect, y.textureRect);
        EXPECT_EQ(x.settingsRaw, y.settingsRaw);
        EXPECT_EQ(x.uvTransform, y.uvTransform);
    }
}

TEST_F(SpriteTest, DataWriter_SpriteReadsBackEqualThroughBothReadersAndInEitherByteOrder)
{
    Texture2D& texture = MakeTexture(64, 32);
    Sprite& sprite = Make<Sprite>();
    sprite.Initialize(&texture, Rectf(8, 4, 40, 20), Vector2f(0.25F, 1.0F), 50.0F, 3, kSpriteMeshTypeTight, Vector4f(1, 2, 3, 4), false, nullptr);
    Sprite& streamed = Make<Sprite>();
    Sprite& safe = Make<Sprite>();
    ReadBackThroughBothReaders(sprite, streamed, safe);
    ExpectSameMesh(sprite, streamed);
    ExpectSameMesh(sprite, safe);

    SerializedFileWriter writer(kSerializedFileNewestVersion, true);
    writer.AddObject(sprite, 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    Sprite& swapped = Make<Sprite>();
    bool changed = true;
    file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, swapped);
    ExpectSameMesh(sprite, swapped);

    // Twelve bytes a vertex: the UV is not stored.
    ObjectFields<Sprite> fields{sprite};
    const size_t stored = WriteToBytes(fields).size();
    sprite.GetRenderDataForPlayMode().GetSharedData()->vertices.clear();
    EXPECT_EQ(4u * 12u, stored - WriteToBytes(fields).size());
}

TEST_F(SpriteTest, Transfer_NeverReadsIntoABlockAJobHolds)
{
    Texture2D& texture = MakeTexture(64, 32);
    Sprite& sprite = MakeQuad(texture);
    ObjectFields<Sprite> fields{sprite};
    const std::vector<uint8_t> bytes = WriteToBytes(fields);
    SharedSpriteRenderData* held = sprite.GetRenderDataForPlayMode().GetSharedData();
    held->AddRef();
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, fields));
    EXPECT_NE(held, sprite.GetRenderDataForPlayMode().GetSharedData());
    EXPECT_EQ(4u, held->vertices.size());
    held->Release(kMemSprites);
}

TEST_F(SpriteTest, Transfer_ReadsTheFirstVertexVersionsUV_ReplacedAtAwake)
{
    Texture2D& texture = MakeTexture(64, 32);
    Sprite& reference = MakeQuad(texture);
    OldSprite old;
    old.rd.texture = &texture;
    for (const SpriteVertex& v : VerticesOf(reference))
        old.rd.vertices.push_back(OldSpriteVertex{v.pos, Vector2f(7, 7)});
    old.rd.indices = reference.GetRenderDataForPlayMode().GetSharedData()->indices;
    TypeTree tree;
    GenerateTypeTreeOf(old, tree);
    const std::vector<uint8_t> bytes = WriteToBytes(old);

    Sprite& loaded = Make<Sprite>();
    ObjectFields<Sprite> fields{loaded};
    EXPECT_EQ(bytes.size(), SafeReadFromBytes(bytes, tree, fields));
    ASSERT_EQ(4u, VerticesOf(loaded).size());
    EXPECT_EQ(Vector2f(7, 7), VerticesOf(loaded)[3].uv);
    EXPECT_EQ(VerticesOf(reference)[3].pos, VerticesOf(loaded)[3].pos);
    loaded.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_NEAR(1.0F, VerticesOf(loaded)[3].uv.x, 1e-6F);
    EXPECT_NEAR(0.0F, VerticesOf(loaded)[3].uv.y, 1e-6F);
}

TEST_F(SpriteTest, Transfer_RefusesAMeshWhoseIndicesAreNotTrianglesOfItsVertices)
{
    Texture2D& texture = MakeTexture(64, 32);
    struct Case { const char* what; std::vector<uint16_t> indices; bool kept; };
    const Case cases[] = {
        {"triangles", {0, 1, 2, 2, 1, 3}, true},
        {"an index past the vertices", {0, 1, 2, 2, 1, 4}, false},
        {"not a multiple of three", {0, 1, 2, 2}, false},
    };
    for (const Case& c : cases)
    {
        OldSprite stored;
        stored.rd.texture = &texture;
        for (int i = 0; i < 4; ++i)
            stored.rd.vertices.push_back(OldSpriteVertex{Vector3f((float)i, 0, 0), Vector2f()});
        stored.rd.indices.assign(c.indices.data(), c.indices.data() + c.indices.size());
        TypeTree tree;
        GenerateTypeTreeOf(stored, tree);
        const std::vector<uint8_t> bytes = WriteToBytes(stored);
        Sprite& loaded = Make<Sprite>();
        ObjectFields<Sprite> fields{loaded};
        LogCapture log;
        SafeReadFromBytes(bytes, tree, fields);
        const SharedSpriteRenderData& mesh = *loaded.GetRenderDataForPlayMode().GetSharedData();
        EXPECT_EQ(c.kept ? c.indices.size() : 0u, mesh.indices.size()) << c.what;
        EXPECT_EQ(c.kept ? 4u : 0u, mesh.vertices.size()) << c.what;
        EXPECT_EQ(c.kept ? 0u : 1u, log.Count("Sprite mesh refused")) << c.what;
        if (!c.kept)
            EXPECT_EQ(loaded.GetInstanceID(), log.Entries().at(0).instanceID) << c.what;
    }
}
