#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/MeshBindingsTestClasses.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/LogCapture.h"

using namespace MeshBindingsTestClasses;

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Mesh> MeshArgument;
    typedef ScriptingArrayPtr (*Getter)(MeshArgument);
    typedef void (*ListSetter)(MeshArgument, ScriptingObjectPtr);

    ScriptingObjectPtr AsObject(void* list) { return static_cast<ScriptingObjectPtr>(list); }

    template<class T>
    std::vector<T> Elements(ScriptingArrayPtr array)
    {
        std::vector<T> values(scripting_array_length(array));
        if (!values.empty())
            std::memcpy(values.data(), scripting_array_element_ptr(array, 0, sizeof(T)), values.size() * sizeof(T));
        return values;
    }

    std::vector<Vector3f> Positions(std::initializer_list<Vector3f> values) { return values; }

    class MeshBindings : public ScriptComponentBindingsTest
    {
    protected:
        void SetUp() override
        {
            ScriptComponentBindingsTest::SetUp();
        }
        void TearDown() override
        {
            for (int id : m_Meshes)
                if (Object* mesh = Object::IDToPointer(id))
                    DestroySingleObject(mesh);
            ScriptComponentBindingsTest::TearDown();
        }

        // A mesh made by the script constructor; its wrapper in m_Wrapper.
        Mesh& MakeMesh(const char* name)
        {
            m_Wrapper = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Mesh>());
            Vu2Rid::InternalCall<void (*)(ScriptingObjectOfType<Mesh>)>("ZuvevEngine.Mesh::Internal_Create(ZuvevEngine.Mesh)")(m_Wrapper);
            Mesh* mesh = static_cast<Mesh*>(Scripting::GetCachedPtrFromScriptingWrapper(m_Wrapper));
            EXPECT_NE(nullptr, mesh);
            mesh->SetName(name);
            m_Meshes.push_back(mesh->GetInstanceID());
            return *mesh;
        }

        static Getter Get(const char* member) { return Vu2Rid::InternalCall<Getter>((std::string("ZuvevEngine.Mesh::") + member + "()").c_str()); }
        static ListSetter Set(const char* member)
        {
            return Vu2Rid::InternalCall<ListSetter>((std::string("ZuvevEngine.Mesh::") + member + "(System.Object)").c_str());
        }
        static void SetUVs(ScriptingObjectPtr mesh, ScriptingArrayPtr uvs, int set, int dimension, int count)
        {
            Vu2Rid::InternalCall<void (*)(MeshArgument, ScriptingArrayPtr, int, int, int)>(
                "ZuvevEngine.Mesh::SetUVsInternal(System.Array,System.Int32,System.Int32,System.Int32)")(mesh, uvs, set, dimension, count);
        }
        static ScriptingArrayPtr GetIndices(ScriptingObjectPtr mesh, int submesh)
        {
            return Vu2Rid::InternalCall<ScriptingArrayPtr (*)(MeshArgument, int)>("ZuvevEngine.Mesh::GetIndices(System.Int32)")(mesh, submesh);
        }
        static void SetTriangles(ScriptingObjectPtr mesh, ScriptingObjectPtr list, int submesh)
        {
            Vu2Rid::InternalCall<void (*)(MeshArgument, ScriptingObjectPtr, int)>("ZuvevEngine.Mesh::SetTrianglesInternal(System.Object,System.Int32)")(
                mesh, list, submesh);
        }

        void SetVertices(std::initializer_list<ZuvevEngine::Vector3> positions)
        {
            Set("SetVerticesInternal")(m_Wrapper, AsObject(NewList(positions)));
        }

        ScriptingObjectPtr m_Wrapper = nullptr;
        std::vector<int> m_Meshes;
    };
}

TEST_F(MeshBindings, InternalCreate_ConnectsAnEmptyMesh_AndADestroyedMeshRaisesTheNullObjectException)
{
    Mesh& mesh = MakeMesh("Fresh");
    EXPECT_EQ(m_Wrapper, Scripting::ScriptingWrapperFor(&mesh));
    EXPECT_EQ(0u, mesh.GetVertexData().GetVertexCount());
    EXPECT_TRUE(mesh.CanAccessFromScript());

    DestroySingleObject(&mesh);
    EXPECT_EQ("NullReferenceException: ", Raised([&] { Get("get_vertices")(m_Wrapper); }));
    EXPECT_EQ("NullReferenceException: ", Raised([&] { Get("get_vertices")(nullptr); }));
}

TEST_F(MeshBindings, RefusedAccess_LogsEachCallWithTheMeshName_ReturnsEmptyArrays_AndChangesNothing)
{
    Mesh& mesh = MakeMesh("Locked Rock");
    SetVertices({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    mesh.SetIsReadable(false);

    LogCapture log;
    for (int call = 0; call < 2; ++call)
    {
        ScriptingArrayPtr vertices = Get("get_vertices")(m_Wrapper);
        ASSERT_NE(nullptr, vertices);
        EXPECT_EQ(0u, scripting_array_length(vertices));
    }
    EXPECT_EQ(2u, log.Count("Not allowed to access vertices on mesh 'Locked Rock'")) << "every call logs";
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(LogType_Error, log.Entries()[0].type);

    struct Case
    {
        const char* getter;
        const char* message;
    } getters[] = {{"get_normals", "access normals"}, {"get_tangents", "access tangents"}, {"get_uv", "access uv"},
                   {"get_uv2", "access uv"}, {"get_colors32", "access colors"}};
    for (const Case& c : getters)
    {
        log.Clear();
        EXPECT_EQ(0u, scripting_array_length(Get(c.getter)(m_Wrapper))) << c.getter;
        EXPECT_EQ(1u, log.Count(std::string("Not allowed to ") + c.message + " on mesh 'Locked Rock'")) << c.getter;
    }
    log.Clear();
    EXPECT_EQ(0u, scripting_array_length(GetIndices(m_Wrapper, 0)));
    Vu2Rid::InternalCall<void (*)(MeshArgument)>("ZuvevEngine.Mesh::RecalculateBounds()")(m_Wrapper);
    SetTriangles(m_Wrapper, AsObject(NewList<int32_t>({0, 1, 2})), 0);
    SetVertices({{0, 0, 0}});
    EXPECT_EQ(1u, log.Count("Not allowed to call GetIndices() on mesh 'Locked Rock'"));
    EXPECT_EQ(1u, log.Count("Not allowed to call RecalculateBounds() on mesh 'Locked Rock'"));
    EXPECT_EQ(1u, log.Count("Not allowed to call SetTriangles() on mesh 'Locked Rock'"));
    EXPECT_EQ(1u, log.Count("Not allowed to access vertices on mesh 'Locked Rock'"));

    mesh.SetIsReadable(true);
    EXPECT_EQ(3u, mesh.GetVertexData().GetVertexCount()) << "the refused setter changed nothing";
    std::vector<uint32_t> indices;
    mesh.GetIndices(indices, 0);
    EXPECT_TRUE(indices.empty());
}

TEST_F(MeshBindings, Channels_RoundTripThroughTheListSetters_AndMissingOnesReadAsEmptyArrays)
{
    Mesh& mesh = MakeMesh("Quad");
    ScriptingArrayPtr normals = Get("get_normals")(m_Wrapper);
    ASSERT_NE(nullptr, normals) << "a missing channel is an empty array, not null";
    EXPECT_EQ(0u, scripting_array_length(normals));
    EXPECT_EQ(scripting_array_class_get(GetCoreScriptingClasses().vector3, 1), scripting_object_get_class((ScriptingObjectPtr)normals));

    // A backing array of 16 with a count of 3: three vertices.
    auto* positions = NewList<ZuvevEngine::Vector3>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 16);
    ASSERT_EQ(16, positions->get_Capacity());
    Set("SetVerticesInternal")(m_Wrapper, AsObject(positions));
    EXPECT_EQ(3u, mesh.GetVertexData().GetVertexCount());
    EXPECT_EQ(Positions({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), Elements<Vector3f>(Get("get_vertices")(m_Wrapper)));

    Set("SetNormalsInternal")(m_Wrapper, AsObject(NewList<ZuvevEngine::Vector3>({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}})));
    Set("SetTangentsInternal")(m_Wrapper, AsObject(NewList<ZuvevEngine::Vector4>({{1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, 1, 1}})));
    Set("SetColors32Internal")(m_Wrapper, AsObject(NewList<ZuvevEngine::Color32>({{255, 0, 0, 255}, {0, 255, 0, 128}, {1, 2, 3, 4}})));
    auto* uvs = NewList<ZuvevEngine::Vector2>({{0, 0}, {1, 0}, {0.5F, 1}});
    SetUVs(m_Wrapper, uvs->_items.array, 1, 2, 3);

    EXPECT_EQ(Positions({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}), Elements<Vector3f>(Get("get_normals")(m_Wrapper)));
    EXPECT_EQ((std::vector<Vector4f>{{1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, 1, 1}}), Elements<Vector4f>(Get("get_tangents")(m_Wrapper)));
    EXPECT_EQ((std::vector<ColorRGBA32>{{255, 0, 0, 255}, {0, 255, 0, 128}, {1, 2, 3, 4}}), Elements<ColorRGBA32>(Get("get_colors32")(m_Wrapper)));
    EXPECT_EQ((std::vector<Vector2f>{{0, 0}, {1, 0}, {0.5F, 1}}), Elements<Vector2f>(Get("get_uv2")(m_Wrapper)));
    EXPECT_EQ(0u, scripting_array_length(Get("get_uv")(m_Wrapper))) << "set 0 was never given";
    EXPECT_EQ(Positions({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), Elements<Vector3f>(Get("get_vertices")(m_Wrapper))) << "kept while the layout grew";

    // A null list clears the channel; the others stay.
    Set("SetNormalsInternal")(m_Wrapper, nullptr);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelNormal));
    EXPECT_EQ(0u, scripting_array_length(Get("get_normals")(m_Wrapper)));
    EXPECT_EQ(3u, scripting_array_length(Get("get_tangents")(m_Wrapper)));

    // A count other than the vertex count is refused with a log.
    LogCapture log;
    Set("SetNormalsInternal")(m_Wrapper, AsObject(NewList<ZuvevEngine::Vector3>({{0, 0, 1}})));
    EXPECT_TRUE(log.Contains("normals"));
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelNormal));
}

TEST_F(MeshBindings, Channels_AreReadThroughAnInterleavedStreamWithItsStride_AndSameCountWritesKeepTheLayout)
{
    Mesh& mesh = MakeMesh("Interleaved");
    // Stream 0: position at 0 and uv0 at 12 in a stride of 20; stream 1 (from byte 64): normals, stride 12.
    const uint32_t stream0 = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    const uint32_t stream1 = 1u << kShaderChannelNormal;
    mesh.ResizeVertices(3, stream0 | stream1, stream0 | stream1, VertexLayouts::kVertexChannelsDefault, VertexStreamsLayout{{stream0, stream1, 0, 0}});
    ASSERT_EQ(20, mesh.GetVertexData().GetChannelStride(kShaderChannelVertex));
    ASSERT_EQ(64u, mesh.GetVertexData().GetStream(1).offset);
    uint8_t* data = mesh.GetVertexData().GetDataPtr();
    for (int v = 0; v < 3; ++v)
    {
        const Vector3f position(v, v + 0.5F, -v);
        const Vector2f uv(v * 0.25F, 1.0F);
        const Vector3f normal(0, 0, v);
        std::memcpy(data + v * 20, &position, sizeof(position));
        std::memcpy(data + v * 20 + 12, &uv, sizeof(uv));
        std::memcpy(data + 64 + v * 12, &normal, sizeof(normal));
    }
    EXPECT_EQ(Positions({{0, 0.5F, 0}, {1, 1.5F, -1}, {2, 2.5F, -2}}), Elements<Vector3f>(Get("get_vertices")(m_Wrapper)));
    EXPECT_EQ(Positions({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}), Elements<Vector3f>(Get("get_normals")(m_Wrapper)));
    EXPECT_EQ((std::vector<Vector2f>{{0, 1}, {0.25F, 1}, {0.5F, 1}}), Elements<Vector2f>(Get("get_uv")(m_Wrapper)));

    SetVertices({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}});
    EXPECT_EQ(20, mesh.GetVertexData().GetChannelStride(kShaderChannelVertex)) << "the same count keeps the layout";
    EXPECT_EQ(data, mesh.GetVertexData().GetDataPtr());
    EXPECT_EQ((std::vector<Vector2f>{{0, 1}, {0.25F, 1}, {0.5F, 1}}), Elements<Vector2f>(Get("get_uv")(m_Wrapper)));
    EXPECT_EQ(Positions({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}}), Elements<Vector3f>(Get("get_vertices")(m_Wrapper)));
}

TEST_F(MeshBindings, Getters_ConvertChannelsStoredInOtherFormats_ToTheirFloats)
{
    Mesh& mesh = MakeMesh("Packed");
    // Half normals of two components and single-float texture coordinates.
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
    VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
    layout.channels[kShaderChannelNormal] = {kChannelFormatFloat16, 2};
    layout.channels[kShaderChannelTexCoord0] = {kChannelFormatFloat, 1};
    mesh.ResizeVertices(2, channels, channels, layout);
    const VertexData& data = mesh.GetVertexData();
    const uint16_t halves[2][2] = {{0x3C00, 0xB800}, {0x0000, 0x4000}};  // (1, -0.5), (0, 2)
    const float u[2] = {0.25F, 0.75F};
    for (int v = 0; v < 2; ++v)
    {
        std::memcpy(data.GetChannelDataPtr(kShaderChannelNormal) + v * data.GetChannelStride(kShaderChannelNormal), halves[v], sizeof(halves[v]));
        std::memcpy(data.GetChannelDataPtr(kShaderChannelTexCoord0) + v * data.GetChannelStride(kShaderChannelTexCoord0), &u[v], sizeof(float));
    }
    EXPECT_EQ(Positions({{1, -0.5F, 0}, {0, 2, 0}}), Elements<Vector3f>(Get("get_normals")(m_Wrapper)));
    EXPECT_EQ((std::vector<Vector2f>{{0.25F, 0}, {0.75F, 0}}), Elements<Vector2f>(Get("get_uv")(m_Wrapper)));
}

TEST_F(MeshBindings, SetUVs_TakesTwoToFourFloats_IgnoresOtherDimensions_AndRefusesACountPastTheArray)
{
    Mesh& mesh = MakeMesh("Uvs");
    SetVertices({{0, 0, 0}, {1, 0, 0}});
    auto* uv3 = NewList<ZuvevEngine::Vector3>({{0.1F, 0.2F, 0.3F}, {0.4F, 0.5F, 0.6F}});
    ScriptingArrayPtr backing = uv3->_items.array;

    LogCapture log;
    SetUVs(m_Wrapper, backing, 0, 5, 2);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelTexCoord0)) << "dimension 5 changes nothing";
    EXPECT_EQ("", log.Text()) << "and logs nothing";

    SetUVs(m_Wrapper, backing, 0, 3, 2);
    EXPECT_EQ(3, mesh.GetVertexData().GetChannel(kShaderChannelTexCoord0).dimension);
    EXPECT_EQ((std::vector<Vector2f>{{0.1F, 0.2F}, {0.4F, 0.5F}}), Elements<Vector2f>(Get("get_uv")(m_Wrapper)));

    // Two Vector3 are 24 bytes: 2 x 4 floats or 3 x 3 floats would read past them.
    for (auto [dimension, count] : {std::pair{4, 2}, std::pair{3, 3}, std::pair{2, -1}})
    {
        const std::string raised = Raised([&] { SetUVs(m_Wrapper, backing, 2, dimension, count); });
        EXPECT_EQ(0u, raised.find("ArgumentException: ")) << dimension << " x " << count << ": " << raised;
    }
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelTexCoord0 + 2));

    SetUVs(m_Wrapper, nullptr, 0, 2, 0);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelTexCoord0)) << "a null array removes the set";
}

TEST_F(MeshBindings, Triangles_SetFromTheListCount_GetIndicesCopiesThemOut_AndBadIndicesAreRefused)
{
    Mesh& mesh = MakeMesh("Strip");
    SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    auto* triangles = NewList<int32_t>({0, 1, 2, 2, 1, 3}, 32);
    SetTriangles(m_Wrapper, AsObject(triangles), 0);
    ScriptingArrayPtr indices = GetIndices(m_Wrapper, 0);
    EXPECT_EQ(scripting_array_class_get(GetScriptingManager().GetCommonClasses().int32, 1), scripting_object_get_class((ScriptingObjectPtr)indices));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 1, 3}), Elements<int32_t>(indices));

    auto extract = Vu2Rid::InternalCall<ScriptingArrayPtr (*)(ScriptingObjectPtr)>("ZuvevEngine.Mesh::ExtractListData(System.Object)");
    EXPECT_EQ(triangles->_items.array, extract(AsObject(triangles)));
    EXPECT_EQ(nullptr, extract(nullptr));

    LogCapture log;
    for (std::initializer_list<int32_t> bad : {std::initializer_list<int32_t>{0, 1, 4}, {0, 1, -1}, {0, 1}})
        SetTriangles(m_Wrapper, AsObject(NewList<int32_t>(bad)), 0);
    EXPECT_EQ(3u, log.Count("Failed setting triangles"));
    EXPECT_EQ(6u, scripting_array_length(GetIndices(m_Wrapper, 0))) << "unchanged";
    EXPECT_EQ(0u, scripting_array_length(GetIndices(m_Wrapper, 3)));
    EXPECT_TRUE(log.Contains("Failed getting indices"));

    log.Clear();
    SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(4u, mesh.GetVertexData().GetVertexCount()) << "fewer vertices than the triangles use are refused";
    EXPECT_TRUE(log.Contains("Mesh.vertices"));

    SetTriangles(m_Wrapper, nullptr, 0);
    EXPECT_EQ(0u, scripting_array_length(GetIndices(m_Wrapper, 0))) << "a null list clears the submesh";
}

TEST_F(MeshBindings, RecalculateBoundsAndClear_WorkOnTheMeshData)
{
    Mesh& mesh = MakeMesh("Box");
    SetVertices({{-1, 0, 2}, {3, 4, -2}});
    Vu2Rid::InternalCall<void (*)(MeshArgument)>("ZuvevEngine.Mesh::RecalculateBounds()")(m_Wrapper);
    EXPECT_EQ(Vector3f(1, 2, 0), mesh.GetBounds().GetCenter());
    EXPECT_EQ(Vector3f(2, 2, 2), mesh.GetBounds().GetExtent());

    auto clear = Vu2Rid::InternalCall<void (*)(MeshArgument, bool)>("ZuvevEngine.Mesh::Clear(System.Boolean)");
    for (bool keepLayout : {true, false})
    {
        SetVertices({{-1, 0, 2}, {3, 4, -2}});
        clear(m_Wrapper, keepLayout);
        EXPECT_EQ(0u, mesh.GetVertexData().GetVertexCount());
        EXPECT_EQ(keepLayout, mesh.GetVertexData().HasChannel(kShaderChannelVertex));
        EXPECT_EQ(0u, scripting_array_length(Get("get_vertices")(m_Wrapper)));
    }
    mesh.SetIsReadable(false);
    LogCapture log;
    clear(m_Wrapper, false);
    EXPECT_EQ("", log.Text()) << "Clear does not ask for access";
}
