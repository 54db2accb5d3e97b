#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // Mesh renderers of the test scene record kDidDeleteMesh. The handler
    // goes in before the scene's message tables are built (once per process).
    void RegisterMeshUserHandler()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        Zuvev::GameObject::InitializeMessageIdentifiers();
        Zuvev::GameObject::RegisterMessageHandler(SceneTest::kParticleSystemRenderer, kDidDeleteMesh, &SceneTest::RecordMessage, Mesh::GetClassIDStatic());
    }

    class MeshTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            RegisterMeshUserHandler();
            SceneTest::SceneFixture::SetUp();
        }
        void TearDown() override
        {
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            SceneTest::SceneFixture::TearDown();
        }
        Mesh& MakeMesh()
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            m_Made.push_back(mesh->GetInstanceID());
            return *mesh;
        }
        // A mesh with these positions (3 floats in one stream).
        Mesh& MakeMesh(const std::vector<Vector3f>& positions, uint32_t channels = 1u << kShaderChannelVertex)
        {
            Mesh& mesh = MakeMesh();
            mesh.ResizeVertices((uint32_t)positions.size(), channels);
            StrideIterator<Vector3f> it = mesh.GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
            for (const Vector3f& p : positions)
                *it++ = p;
            return mesh;
        }
        // Replaces the sub-meshes by these index lists, one after the other.
        static void SetSubMeshes(Mesh& mesh, const std::vector<std::vector<uint16_t> >& lists)
        {
            mesh.UnshareMeshData();
            dynamic_array<uint8_t>& buffer = mesh.GetIndexBufferForWriting();
            dynamic_array<SubMesh>& subs = mesh.GetSubMeshesForWriting();
            buffer.clear();
            subs.clear();
            for (const std::vector<uint16_t>& list : lists)
            {
                SubMesh sub;
                sub.firstByte = (uint32_t)buffer.size();
                sub.indexCount = (uint32_t)list.size();
                buffer.resize_uninitialized(buffer.size() + 2 * list.size());
                if (!list.empty())
                    std::memcpy(buffer.data() + sub.firstByte, list.data(), 2 * list.size());
                subs.push_back(sub);
            }
        }
        static void SetSkin(Mesh& mesh, const std::vector<BoneInfluence>& skin)
        {
            mesh.UnshareMeshData();
            mesh.GetSkin().resize_uninitialized(skin.size());
            std::copy(skin.begin(), skin.end(), mesh.GetSkin().begin());
        }

    private:
        std::vector<int> m_Made;
    };
}

TEST_F(MeshTest, NewMesh_HasOneEmptySubMesh_NoVertices_ZeroBounds_IsReadable_AndBothDirtyBits)
{
    Mesh& mesh = MakeMesh();
    ASSERT_EQ(1, mesh.GetSubMeshCount());
    EXPECT_EQ(0u, mesh.GetSubMesh(0).indexCount);
    EXPECT_EQ(0u, mesh.GetVertexCount());
    EXPECT_EQ(AABB(Vector3f::zero, Vector3f::zero), mesh.GetBounds());
    EXPECT_TRUE(mesh.CanAccessFromScript());
    EXPECT_EQ(Mesh::kMeshVerticesDirty | Mesh::kMeshIndicesDirty, mesh.GetMeshStateFlags());
}

TEST_F(MeshTest, CopyOnWrite_AHeldBlockNeverChanges_AndAnUnheldBlockIsChangedInPlace)
{
    Mesh& mesh = MakeMesh({ { 1, 2, 3 }, { 4, 5, 6 } });
    SharedMeshData* held = mesh.AcquireSharedMeshData();
    ASSERT_EQ(2, held->GetRefCount());
    mesh.UnshareMeshData();
    *mesh.GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex) = Vector3f(9, 9, 9);

    EXPECT_EQ(Vector3f(1, 2, 3), *held->m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex));
    EXPECT_NE(held->m_VertexData.GetDataPtr(), mesh.GetVertexData().GetDataPtr());
    SharedMeshData* own = mesh.AcquireSharedMeshData();
    EXPECT_NE(held, own);
    EXPECT_EQ(1, held->GetRefCount()) << "the mesh let go of the old block: the last holder frees it";
    held->Release(kMemVertexData);

    own->Release(kMemVertexData);
    const uint8_t* data = mesh.GetVertexData().GetDataPtr();
    mesh.UnshareMeshData();
    SharedMeshData* after = mesh.AcquireSharedMeshData();
    EXPECT_EQ(own, after) << "nobody else held it: no copy";
    EXPECT_EQ(data, after->m_VertexData.GetDataPtr());
    after->Release(kMemVertexData);
}

TEST_F(MeshTest, RecalculateBounds_CoversPositionsAndBlendShapeTargets_AndSubMeshesTheirIndices)
{
    Mesh& mesh = MakeMesh({ { 0, 0, 0 }, { 2, 4, -2 }, { -6, 0, 0 } });
    SetSubMeshes(mesh, { { 0, 1 }, {} });
    mesh.RecalculateBounds();
    EXPECT_EQ(AABB(Vector3f(-2, 2, -1), Vector3f(4, 2, 1)), mesh.GetBounds());
    EXPECT_EQ(AABB(Vector3f(1, 2, -1), Vector3f(1, 2, 1)), mesh.GetSubMesh(0).localAABB);
    EXPECT_EQ(AABB(Vector3f::zero, Vector3f::zero), mesh.GetSubMesh(1).localAABB);
    mesh.UpdateSubMeshVertexRange(1);
    EXPECT_EQ(0u, mesh.GetSubMesh(1).firstVertex);
    EXPECT_EQ(0u, mesh.GetSubMesh(1).vertexCount);

    BlendShapeVertex delta = {};
    delta.vertex = Vector3f(0, 10, 0);
    delta.index = 0;
    mesh.GetBlendShapeData().vertices.push_back(delta);
    mesh.RecalculateBounds();
    EXPECT_EQ(10.0F, mesh.GetBounds().GetMax().y);
    EXPECT_EQ(4.0F, mesh.GetSubMesh(0).localAABB.GetMax().y) << "blend shapes stay out of sub-mesh bounds";

    Mesh& empty = MakeMesh();
    empty.GetBlendShapeData().vertices.push_back(delta);
    empty.RecalculateBounds();
    EXPECT_EQ(AABB(Vector3f::zero, Vector3f::zero), empty.GetBounds());
}

TEST_F(MeshTest, UpdateSubMeshVertexRange_SpansTheSmallestToTheLargestIndex)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(10, Vector3f::zero));
    SetSubMeshes(mesh, { { 7, 3, 5 } });
    mesh.UpdateSubMeshVertexRange(0);
    EXPECT_EQ(3u, mesh.GetSubMesh(0).firstVertex);
    EXPECT_EQ(5u, mesh.GetSubMesh(0).vertexCount);
}

TEST_F(MeshTest, GetSkinInfluence_NormalisesTwoBones_CachesThem_AndRefusesOtherCounts)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(2, Vector3f::zero));
    EXPECT_EQ(nullptr, mesh.GetSkinInfluence(4)) << "no skin";
    SetSkin(mesh, { { { 0.5F, 0.25F, 0.25F, 0 }, { 3, 1, 2, 0 } }, { { 0, 0, 0.5F, 0.5F }, { 4, 5, 6, 7 } } });

    EXPECT_EQ(mesh.GetSkin().data(), mesh.GetSkinInfluence(4));
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluence(2));
    ASSERT_NE(nullptr, two);
    EXPECT_FLOAT_EQ(2.0F / 3.0F, two[0].weight[0]);
    EXPECT_FLOAT_EQ(1.0F / 3.0F, two[0].weight[1]);
    EXPECT_EQ(3, two[0].boneIndex[0]);
    EXPECT_EQ(1, two[0].boneIndex[1]);
    // No weight on the first two bones: bone 0 alone, never NaN.
    EXPECT_EQ(1.0F, two[1].weight[0]);
    EXPECT_EQ(0.0F, two[1].weight[1]);
    EXPECT_EQ(two, mesh.GetSkinInfluence(2)) << "cached";

    const int32_t* one = static_cast<const int32_t*>(mesh.GetSkinInfluence(1));
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(3, one[0]);
    EXPECT_EQ(4, one[1]);
    EXPECT_EQ(nullptr, mesh.GetSkinInfluence(3));
}

TEST_F(MeshTest, ResizeVertices_OfASkinnedMesh_AddsZeroRecords_ThatTwoBonesTakeAsBoneZero)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(1, Vector3f::zero));
    SetSkin(mesh, { { { 0.5F, 0.5F, 0, 0 }, { 1, 2, 0, 0 } } });
    ASSERT_NE(nullptr, mesh.GetSkinInfluence(2));
    ASSERT_TRUE(mesh.VerifyBoneIndices(3));
    mesh.ResizeVertices(3, 1u << kShaderChannelVertex);
    ASSERT_EQ(3u, mesh.GetSkin().size());
    EXPECT_EQ(0, mesh.GetSkin()[2].boneIndex[0]);
    EXPECT_EQ(0x83u, mesh.CalculateStreamsLayout().channelMasks[0]) << "skinned meshes split hot and cold";
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluence(2));
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(0.5F, two[0].weight[0]);
    EXPECT_EQ(1.0F, two[2].weight[0]) << "the cache of the old count was dropped";
    EXPECT_EQ(0.0F, two[2].weight[1]);
}

TEST_F(MeshTest, VerifyBoneIndices_ChecksAgainstTheLargest_AndANegativeIndexFailsUntilTheCacheIsCleared)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(2, Vector3f::zero));
    EXPECT_TRUE(mesh.VerifyBoneIndices(1)) << "an empty skin: 0 < count";
    mesh.ClearSkinCache();
    SetSkin(mesh, { { { 1, 0, 0, 0 }, { 9, 0, 0, 0 } }, { { 1, 0, 0, 0 }, { 2, 3, 4, 5 } } });
    EXPECT_TRUE(mesh.VerifyBoneIndices(10));
    EXPECT_FALSE(mesh.VerifyBoneIndices(9));

    mesh.GetSkin()[1].boneIndex[3] = -1;
    EXPECT_TRUE(mesh.VerifyBoneIndices(10)) << "the check is cached";
    mesh.ClearSkinCache();
    for (int count : { 10, 1000, 0x7FFFFFFF })
        EXPECT_FALSE(mesh.VerifyBoneIndices(count)) << count;
    mesh.GetSkin()[1].boneIndex[3] = 5;
    EXPECT_FALSE(mesh.VerifyBoneIndices(10)) << "still failed until the cache is cleared";
    mesh.ClearSkinCache();
    EXPECT_TRUE(mesh.VerifyBoneIndices(10));
}

TEST_F(MeshTest, Destroying_SendsDidDeleteMeshOnceToEachUser_AndUnlinksThem)
{
    Zuvev::GameObject& owner = NewGameObject("Owner");
    Zuvev::Component& first = Add(owner, SceneTest::kParticleSystemRenderer);
    Zuvev::GameObject& other = NewGameObject("Other");
    Zuvev::Component& second = Add(other, SceneTest::kParticleSystemRenderer);
    UserListNode firstNode(&first), secondNode(&second);
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    mesh->GetObjectUsers().AddUser(firstNode);
    mesh->GetObjectUsers().AddUser(secondNode);
    EXPECT_NE(0u, mesh->GetMeshID()) << "taken at AwakeFromLoad";
    const uint32_t id = mesh->GetMeshID();

    SceneTest::Events().clear();
    DestroySingleObject(mesh);
    EXPECT_EQ(2, (int)std::count_if(SceneTest::Events().begin(), SceneTest::Events().end(),
                                     [](const std::string& e) { return e.find(":OnDidModifyMeshDelete") != std::string::npos; }))
        << ::testing::PrintToString(SceneTest::Events());
    EXPECT_FALSE(firstNode.IsInList());
    EXPECT_FALSE(secondNode.IsInList());

    Mesh& next = MakeMesh();
    EXPECT_EQ(id, next.GetMeshID()) << "the ID was given back";
}

TEST_F(MeshTest, SwizzleBit_FollowsTheCapability_AndLeavesTheColourBytes)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(2, Vector3f::zero), (1u << kShaderChannelVertex) | (1u << kShaderChannelColor));
    StrideIterator<uint32_t> colours = mesh.GetVertexData().MakeStrideIterator<uint32_t>(kShaderChannelColor);
    colours[0] = 0x11223344u;
    colours[1] = 0xAABBCCDDu;
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.needsVertexColorSwizzle;

    caps.needsVertexColorSwizzle = true;
    mesh.SwizzleVertexColorsIfNeeded(true);
    EXPECT_NE(0, mesh.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled);
    caps.needsVertexColorSwizzle = false;
    mesh.SwizzleVertexColorsIfNeeded(true);
    EXPECT_EQ(0, mesh.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled);
    caps.needsVertexColorSwizzle = true;
    mesh.SwizzleVertexColorsIfNeeded(true);
    mesh.UnswizzleVertexColors(true);
    EXPECT_EQ(0, mesh.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled);
    colours = mesh.GetVertexData().MakeStrideIterator<uint32_t>(kShaderChannelColor);
    EXPECT_EQ(0x11223344u, colours[0]);
    EXPECT_EQ(0xAABBCCDDu, colours[1]);

    // A colour channel of another format is never swizzled.
    mesh.SwizzleVertexColorsIfNeeded(true);
    VertexChannelsLayout floatColour = VertexLayouts::kVertexChannelsDefault;
    floatColour.channels[kShaderChannelColor] = { kChannelFormatFloat, 4 };
    mesh.ResizeVertices(2, mesh.GetAvailableChannels(), 1u << kShaderChannelColor, floatColour);
    EXPECT_EQ(0, mesh.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled) << "re-declaring the colours unswizzles them";
    caps.needsVertexColorSwizzle = saved;
}
