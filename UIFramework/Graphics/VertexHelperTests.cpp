#include "UIFramework/Graphics/VertexHelper.h"

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "UIFramework/UIHelperTestSupport.h"
#include "UIFramework/Utility/ListPool.h"

namespace UIHelperTests
{
    using namespace ZuvevEngine;
    using ZuvevEngine::UI::VertexHelper;

    class VertexHelperTest : public UIHelperTest
    {
    protected:
        static UIVertex Vertex(float x, float y)
        {
            UIVertex v = UIVertex::defaultVertex;
            v.position = Vector3(x, y, 0.0F);
            return v;
        }
        static std::vector<int32_t> Indices(VertexHelper* helper)
        {
            std::vector<int32_t> indices;
            for (int32_t i = 0; i < helper->get_currentIndexCount(); ++i)
                indices.push_back(helper->m_Indices->get_Item(i));
            return indices;
        }
        static void AddVerts(VertexHelper* helper, int32_t count)
        {
            for (int32_t i = 0; i < count; ++i)
                helper->AddVert(Vector3((float)i, 0.0F, 0.0F), Color32(255, 255, 255, 255), Vector2(0.0F, 0.0F));
        }
    };

    TEST_F(VertexHelperTest, AQuad_ThroughTheMeshAndBack_KeepsEveryChannelAndTheTriangles)
    {
        VertexHelper* helper = Vu2Rid::New<VertexHelper>();
        Vu2Rid::ArrayOf<UIVertex> quad = Vu2Rid::ArrayOf<UIVertex>::New(4);
        for (uintptr_t i = 0; i < 4; ++i)
        {
            quad[i] = Vertex((float)i, 10.0F);
            quad[i].uv1 = Vector2(5.0F, (float)i);
            quad[i].color = Color32(1, 2, 3, (uint8_t)(100 + i));
        }
        helper->AddVert(Vertex(-1.0F, -1.0F));
        helper->AddUIVertexQuad(quad);
        EXPECT_EQ(5, helper->get_currentVertCount());
        EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 3, 4, 1}), Indices(helper));

        ZuvevEngine::Mesh* mesh = MakeMesh();
        helper->FillMesh(mesh);
        VertexHelper* back = Vu2Rid::New<VertexHelper>(mesh);
        ASSERT_EQ(5, back->get_currentVertCount());
        EXPECT_EQ(6, back->get_currentIndexCount());
        UIVertex v{};
        back->PopulateUIVertex(v, 4);
        EXPECT_EQ(3.0F, v.position.x);
        EXPECT_EQ(3.0F, v.uv1.y);
        EXPECT_EQ(103, v.color.a);
        EXPECT_EQ(-1.0F, v.normal.z);
        EXPECT_EQ(-1.0F, v.tangent.w);
        helper->Dispose();
        back->Dispose();
        EXPECT_EQ(nullptr, back->m_Positions);
    }

    // The quad grows each list at once: it must leave the lists as four
    // vertices and two triangles added one by one do, growth included.
    TEST_F(VertexHelperTest, Quads_LeaveTheListsAsSingleAdds_AndAShortArrayRaisesAfterTheVerticesItHas)
    {
        // Both from empty storage (the pooled lists keep what they had).
        auto fresh = [] {
            VertexHelper* helper = Vu2Rid::New<VertexHelper>();
            helper->m_Positions->set_Capacity(0);
            helper->m_Tangents->set_Capacity(0);
            helper->m_Indices->set_Capacity(0);
            return helper;
        };
        VertexHelper* quads = fresh();
        VertexHelper* singles = fresh();
        const int32_t tangentVersions = quads->m_Tangents->_version - singles->m_Tangents->_version;
        const int32_t indexVersions = quads->m_Indices->_version - singles->m_Indices->_version;
        Vu2Rid::ArrayOf<UIVertex> quad = Vu2Rid::ArrayOf<UIVertex>::New(4);
        for (int n = 0; n < 9; ++n)
        {
            for (uintptr_t i = 0; i < 4; ++i)
            {
                quad[i] = Vertex((float)n, (float)i);
                quad[i].uv1 = Vector2((float)i, 2.0F);
                singles->AddVert(quad[i]);
            }
            const int32_t a = 4 * n;
            singles->AddTriangle(a, a + 1, a + 2);
            singles->AddTriangle(a + 2, a + 3, a);
            quads->AddUIVertexQuad(quad);
            SCOPED_TRACE(n);
            EXPECT_EQ(singles->m_Positions->get_Capacity(), quads->m_Positions->get_Capacity());
            EXPECT_EQ(singles->m_Tangents->_version + tangentVersions, quads->m_Tangents->_version);
            EXPECT_EQ(singles->m_Indices->get_Capacity(), quads->m_Indices->get_Capacity());
            EXPECT_EQ(singles->m_Indices->_version + indexVersions, quads->m_Indices->_version);
            EXPECT_EQ(Indices(singles), Indices(quads));
        }
        for (int32_t i = 0; i < quads->get_currentVertCount(); ++i)
        {
            UIVertex a{}, b{};
            quads->PopulateUIVertex(a, i);
            singles->PopulateUIVertex(b, i);
            EXPECT_TRUE(a.position == b.position && a.uv1 == b.uv1 && a.color.a == b.color.a && a.tangent.x == b.tangent.x && a.tangent.w == b.tangent.w) << i;
        }

        VertexHelper* helper = Vu2Rid::New<VertexHelper>();
        Vu2Rid::ArrayOf<UIVertex> shortQuad = Vu2Rid::ArrayOf<UIVertex>::New(2);
        EXPECT_EQ(0U, ManagedRuntimeTest::MessageRaisedBy([&] { helper->AddUIVertexQuad(shortQuad); }).rfind("IndexOutOfRangeException", 0));
        EXPECT_EQ(2, helper->get_currentVertCount());
        EXPECT_EQ(0, helper->get_currentIndexCount());
    }

    TEST_F(VertexHelperTest, FillMesh_TakesAtMost64999Vertices)
    {
        VertexHelper* helper = Vu2Rid::New<VertexHelper>();
        AddVerts(helper, 64999);
        ZuvevEngine::Mesh* mesh = MakeMesh();
        helper->FillMesh(mesh);
        EXPECT_EQ(64999U, mesh->get_vertices().Length());
        AddVerts(helper, 1);
        EXPECT_EQ(0U, ManagedRuntimeTest::MessageRaisedBy([&] { helper->FillMesh(mesh); }).rfind("ArgumentException", 0));
        EXPECT_EQ(0U, mesh->get_vertices().Length()) << "the mesh is cleared before the check";
        helper->Dispose();
    }

    TEST_F(VertexHelperTest, Streams_ReplaceTheVertices_AppendOrRenumberTheIndices)
    {
        VertexHelper* helper = Vu2Rid::New<VertexHelper>();
        AddVerts(helper, 4);
        helper->AddTriangle(0, 1, 2);
        helper->AddTriangle(2, 3, 0);
        auto* verts = System::Collections::Generic::List<UIVertex>::New();
        for (int i = 0; i < 3; ++i)
            verts->Add(Vertex(10.0F + (float)i, 0.0F));
        auto* indices = System::Collections::Generic::List<int32_t>::New();
        indices->Add(0);
        indices->Add(1);
        indices->Add(2);
        helper->AddUIVertexStream(verts, indices);
        EXPECT_EQ(3, helper->get_currentVertCount());
        EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 3, 0, 0, 1, 2}), Indices(helper));

        auto* stream = System::Collections::Generic::List<UIVertex>::New();
        helper->Clear();
        AddVerts(helper, 3);
        helper->AddTriangle(0, 1, 2);
        helper->AddTriangle(2, 1, 0);
        helper->GetUIVertexStream(stream);
        ASSERT_EQ(6, stream->get_Count());
        EXPECT_EQ(2.0F, stream->get_Item(3).position.x);
        helper->Clear();
        helper->AddUIVertexTriangleStream(stream);
        EXPECT_EQ(6, helper->get_currentVertCount());
        EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5}), Indices(helper));

        helper->Dispose();
        EXPECT_EQ(0U, ManagedRuntimeTest::MessageRaisedBy([&] { helper->Clear(); }).rfind("NullReferenceException", 0));
        VertexHelper* other = Vu2Rid::New<VertexHelper>();
        EXPECT_EQ(0U, ManagedRuntimeTest::MessageRaisedBy([&] { other->SetUIVertex(Vertex(0, 0), 0); }).rfind("ArgumentOutOfRangeException", 0));
        other->Dispose();
    }
}
