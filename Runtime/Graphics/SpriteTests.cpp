#include <gtest/gtest.h>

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

TEST_F(SpriteTest, PolygonGenerateFrom_ScalesTheGivenOutlineToUnitsAndAddsOffset)
{
    Texture2D& texture = MakeTexture(64, 32);
    Polygon2DPaths outline(2);
    for (const Vector2f& p : {Vector2f(0, 0), Vector2f(100, 0), Vector2f(100, 200)})
        outline[0].push_back(p);
    for (const Vector2f& p : {Vector2f(50, 50), Vector2f(60, 50), Vector2f(60, 60)})
        outline[1].push_back(p);
    Sprite& sprite = Make<Sprite>();
    sprite.Initialize(&texture, Rectf(0, 0, 64, 32), Vector2f(0.5F, 0.5F), 100.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, &outline);

    Polygon2D polygon;
    EXPECT_EQ(polygon.GenerateFrom(sprite, Vector2f(0, 0), 0.5F, 0, true), 0);
    ASSERT_EQ(polygon.GetPathCount(), 2);
    EXPECT_EQ(polygon.GetPath(0)[2], Vector2f(1, 2));
    polygon.GenerateFrom(sprite, Vector2f(1, -1), 0.5F, 0, true);
    EXPECT_TRUE(CompareApproximately(polygon.GetPath(1)[0], Vector2f(1.5F, -0.5F), 1e-6F));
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
