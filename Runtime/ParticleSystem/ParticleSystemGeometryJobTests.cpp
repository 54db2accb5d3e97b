#include "Runtime/ParticleSystem/ParticleSystemGeometryJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Also records each geometry-job batch.
    class JobRecordingDevice : public RecordingGfxDevice
    {
    public:
        struct Batch
        {
            GfxPrimitiveType topology;
            std::vector<GeometryJobInstruction> instructions;
            int chunkId;
        };
        void ScheduleDynamicVBOGeometryJobsInternal(GeometryJobFunc* function, GeometryJobInstruction* instructions, unsigned count,
                                                    GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk) override
        {
            Batch batch;
            batch.topology = topology;
            batch.instructions.assign(instructions, instructions + count);
            RecordingGfxDevice::ScheduleDynamicVBOGeometryJobsInternal(function, instructions, count, topology, chunk);
            batch.chunkId = chunk->id;
            batches.push_back(batch);
        }
        std::vector<Batch> batches;
    };

    class ParticleGeometryTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneFixture::SetUp();
            ParticleTest::StartTimeAtZero();
            m_Screen.SetSize(64, 64);
            SetGfxDevice(&m_Device);
            SetRenderManagerPtr(&m_RenderManager);
            DynamicVBO::NextFrame();
        }
        void TearDown() override
        {
            ParticleSystem::SyncJobs();
            for (int id : m_Meshes)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            m_RenderManager.SetCurrentCamera(nullptr, Rectf(), Rectf(), false);
            SceneFixture::TearDown();
            Renderer::UpdateAllRenderersInternal(true);
            SetRenderManagerPtr(nullptr);
            SetGfxDevice(nullptr);
        }

        Camera& NewCamera(const char* name, const Vector3f& position, bool orthographic = false)
        {
            Zuvev::GameObject& go = NewGameObject(name);
            go.GetComponentTransform().SetPosition(position);
            Camera& camera = Add<Camera>(go, Camera::GetClassIDStatic());
            camera.SetOrthographic(orthographic);
            return camera;
        }

        // A stopped system with count particles at position, size 1, and its renderer.
        ParticleSystemRenderer& NewSystem(const char* name, size_t count, const Vector3f& position = Vector3f(0, 0, 0))
        {
            Zuvev::GameObject& go = NewGameObject(name);
            ParticleSystem& system = Add<ParticleSystem>(go, ParticleSystem::GetClassIDStatic());
            system.Deactivate(Zuvev::kDeactivateNormal);
            system.GetReadOnlyState().moveWithTransform = false;
            ParticleTest::ResizeParticles(system.GetParticles(), count);
            for (size_t i = 0; i < count; ++i)
                system.GetParticles().position[i] = position;
            return *system.GetRenderer();
        }
        static ParticleSystem& SystemOf(ParticleSystemRenderer& renderer)
        {
            return *renderer.GetGameObject().QueryComponent<ParticleSystem>();
        }

        void Schedule(std::vector<ParticleSystemRenderer*> renderers, Camera& camera)
        {
            std::vector<BaseRenderer*> visible(renderers.begin(), renderers.end());
            ParticleSystemGeometryJob::ScheduleJobs(visible.data(), (int)visible.size(), camera);
        }

        // The quads each draw of RenderMultiple reads.
        std::vector<std::vector<ParticleSystemVertex> > Draw(std::vector<ParticleSystemRenderer*> renderers)
        {
            std::vector<BatchInstanceData> instances(renderers.size());
            for (size_t i = 0; i < renderers.size(); ++i)
                instances[i].renderer = renderers[i];
            RenderMultipleMeshData data = {instances.data(), (uint32_t)instances.size(), true};
            m_Device.ClearRecord();
            renderers[0]->RenderMultiple(data, m_Channels);
            std::vector<std::vector<ParticleSystemVertex> > out;
            for (const RecordingGfxDevice::Draw& draw : m_Device.GetDraws())
            {
                std::vector<ParticleSystemVertex> vertices(draw.vertexBytes.size() / sizeof(ParticleSystemVertex));
                std::memcpy(vertices.data(), draw.vertexBytes.data(), vertices.size() * sizeof(ParticleSystemVertex));
                out.push_back(vertices);
            }
            return out;
        }
        std::vector<ParticleSystemVertex> DrawOne(ParticleSystemRenderer& renderer, Camera& camera)
        {
            Schedule({&renderer}, camera);
            const std::vector<std::vector<ParticleSystemVertex> > draws = Draw({&renderer});
            EXPECT_EQ(1u, draws.size());
            return draws.empty() ? std::vector<ParticleSystemVertex>() : draws[0];
        }

        // A mesh of n vertices in a fan of n - 2 triangles, its vertex v at
        // (v mod 5, v div 5 mod 5, v div 25) / 10 - 0.2, with the channels asked for.
        struct MeshSpec
        {
            uint32_t vertices;
            bool normals = false;
            bool tangents = false;
            bool colors = false;
            int uvDimension = 2;   // 0: no texture coordinates
        };
        Mesh& MakeParticleMesh(const MeshSpec& spec)
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            m_Meshes.push_back(mesh->GetInstanceID());
            const uint32_t n = spec.vertices;
            std::vector<Vector3f> positions(n), normals(n);
            std::vector<Vector4f> tangents(n);
            std::vector<ColorRGBA32> colors(n);
            std::vector<float> uvs(n * 4);
            for (uint32_t v = 0; v < n; ++v)
            {
                positions[v] = Vector3f((float)(v % 5), (float)(v / 5 % 5), (float)(v / 25 % 5)) * 0.1F - Vector3f(0.2F, 0.2F, 0.2F);
                normals[v] = Vector3f(0.0F, 0.0F, -1.0F);
                tangents[v] = Vector4f(1.0F, 0.0F, 0.0F, -1.0F);
                colors[v] = ColorRGBA32(255, 127, 0, 255);
                for (int c = 0; c < 4; ++c)
                    uvs[4 * v + c] = 0.25F * (float)(c + 1) + 0.001F * (float)v;
            }
            mesh->SetVertices(positions.data(), n);
            if (spec.normals)
                mesh->SetNormals(normals.data(), n);
            if (spec.tangents)
                mesh->SetTangents(tangents.data(), n);
            if (spec.colors)
                mesh->SetColors(colors.data(), n);
            if (spec.uvDimension > 0)
            {
                std::vector<float> packed;
                for (uint32_t v = 0; v < n; ++v)
                    packed.insert(packed.end(), uvs.begin() + 4 * v, uvs.begin() + 4 * v + spec.uvDimension);
                mesh->SetUv(0, packed.data(), spec.uvDimension, n);
            }
            std::vector<uint32_t> indices;
            for (uint32_t k = 1; k + 1 < n; ++k)
                indices.insert(indices.end(), {0u, k, k + 1});
            EXPECT_TRUE(mesh->SetIndices(indices.data(), (uint32_t)indices.size(), 0, kPrimitiveTriangles));
            return *mesh;
        }
        // A mesh-mode system of count particles at position, drawing these meshes.
        ParticleSystemRenderer& NewMeshSystem(const char* name, size_t count, std::initializer_list<Mesh*> meshes, const Vector3f& position = Vector3f(0, 0, 0))
        {
            ParticleSystemRenderer& renderer = NewSystem(name, count, position);
            renderer.SetRenderMode(kParticleSystemRenderModeMesh);
            int slot = 0;
            for (Mesh* mesh : meshes)
                renderer.SetMesh(slot++, mesh);
            renderer.UpdateCachedMesh();
            return renderer;
        }

        std::vector<int> m_Meshes;
        ScopedTestScreenManager m_Screen;
        JobRecordingDevice m_Device;
        RenderManager m_RenderManager;
        ChannelAssigns m_Channels;
        ScopedManualTimeSource m_Clock;
    };

    void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-4F) << what;
        EXPECT_NEAR(expected.y, actual.y, 1e-4F) << what;
        EXPECT_NEAR(expected.z, actual.z, 1e-4F) << what;
    }
}

TEST_F(ParticleGeometryTest, Billboard_CornersAlongTheCameraAxes_UVsCornerByCorner)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    ParticleSystemRenderer& renderer = NewSystem("Sparks", 1, Vector3f(1, 2, 3));
    SystemOf(renderer).GetParticles().size[0] = 2.0F;
    const std::vector<ParticleSystemVertex> quad = DrawOne(renderer, camera);
    ASSERT_EQ(4u, quad.size());
    ExpectNear(Vector3f(0, 3, 3), quad[0].position, "P - right + up");
    ExpectNear(Vector3f(2, 1, 3), quad[2].position, "P + right - up");
    const Vector2f uvs[4] = {Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0), Vector2f(0, 0)};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(uvs[k], quad[k].uv) << k;
        ExpectNear(Vector3f(0, 0, -1), quad[k].normal, "facing the viewer");
        EXPECT_EQ(0xFFFFFFFFu, quad[k].color.GetPacked());
    }
}

TEST_F(ParticleGeometryTest, MaximumSize_UnderPerspective_IsHalfTheViewWidthAtTheDepth)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    ParticleSystemRenderer& renderer = NewSystem("Huge", 3);
    ParticleSystem& system = SystemOf(renderer);
    const float depths[3] = {2.0F, 10.0F, 50.0F};
    for (int i = 0; i < 3; ++i)
    {
        system.GetParticles().position[(size_t)i] = Vector3f(0, 0, depths[i] - 10.0F);
        system.GetParticles().size[(size_t)i] = 1000.0F;
    }
    const std::vector<ParticleSystemVertex> quads = DrawOne(renderer, camera);
    ASSERT_EQ(12u, quads.size());
    const float farWidth = camera.CalculateFarPlaneWorldSpaceLength();
    ASSERT_GT(farWidth, 0.0F);
    for (int i = 0; i < 3; ++i)
    {
        const float width = quads[(size_t)(4 * i + 1)].position.x - quads[(size_t)(4 * i)].position.x;
        EXPECT_NEAR(0.5F * farWidth * depths[i] / camera.GetFar(), width, 1e-3F * depths[i]) << depths[i];
    }
}

TEST_F(ParticleGeometryTest, TextureSheet_FrameNextFrameAndFraction_TheLastFrameBlendsTowardsTheFirst)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    struct Case
    {
        float position;
        Vector2f topLeft, nextTopLeft;
        float fraction;
    };
    // 2 × 2: 0.6 is frame 2 (u 0 to 0.5, v 0 to 0.5) blending into frame 3; 0.9 is frame 3 blending into frame 0.
    const Case cases[] = {{0.6F, Vector2f(0.0F, 0.5F), Vector2f(0.5F, 0.5F), 0.4F}, {0.9F, Vector2f(0.5F, 0.5F), Vector2f(0.0F, 1.0F), 0.6F}};
    for (const Case& c : cases)
    {
        ParticleSystemRenderer& renderer = NewSystem("Sheet", 1);
        UVModule& uv = SystemOf(renderer).GetUVModule();
        uv.SetEnabled(true);
        uv.tilesX = 2;
        uv.tilesY = 2;
        uv.frameOverTime.minMaxState = kMMCScalar;
        uv.frameOverTime.SetScalar(c.position);
        uv.CheckConsistency();
        const std::vector<ParticleSystemVertex> quad = DrawOne(renderer, camera);
        ASSERT_EQ(4u, quad.size());
        EXPECT_NEAR(c.topLeft.x, quad[0].uv.x, 1e-6F) << c.position;
        EXPECT_NEAR(c.topLeft.y, quad[0].uv.y, 1e-6F) << c.position;
        EXPECT_NEAR(c.topLeft.x + 0.5F, quad[2].uv.x, 1e-6F) << c.position;
        EXPECT_NEAR(c.topLeft.y - 0.5F, quad[2].uv.y, 1e-6F) << c.position;
        EXPECT_NEAR(c.nextTopLeft.x, quad[0].tangent[0], 1e-6F) << c.position;
        EXPECT_NEAR(c.nextTopLeft.y, quad[0].tangent[1], 1e-6F) << c.position;
        EXPECT_NEAR(c.fraction, quad[0].tangent[2], 1e-5F) << c.position;
        EXPECT_EQ(0.0F, quad[0].tangent[3]);
    }
}

TEST_F(ParticleGeometryTest, StretchWithoutVelocityCollapses_FlatModesPutCornersAtHalfSize_UnknownModesDrawNothing)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 5, -10));
    const Vector3f p(1, 0, 2);
    ParticleSystemRenderer& stretch = NewSystem("Stretch", 1, p);
    stretch.SetRenderMode(kParticleSystemRenderModeStretch);
    stretch.GetDataForWriting().velocityScale = 0.0F;
    stretch.GetDataForWriting().lengthScale = 0.0F;
    const std::vector<ParticleSystemVertex> collapsed = DrawOne(stretch, camera);
    ASSERT_EQ(4u, collapsed.size());
    for (const ParticleSystemVertex& v : collapsed)
        ExpectNear(p, v.position, "the tail is the head");

    for (int mode : {kParticleSystemRenderModeHorizontalBillboard, kParticleSystemRenderModeVerticalBillboard})
    {
        ParticleSystemRenderer& flat = NewSystem("Flat", 1, p);
        flat.SetRenderMode(mode);
        SystemOf(flat).GetParticles().rotation[0] = 0.3F;
        const std::vector<ParticleSystemVertex> quad = DrawOne(flat, camera);
        ASSERT_EQ(4u, quad.size());
        for (const ParticleSystemVertex& v : quad)
            EXPECT_NEAR(0.5F, Magnitude(v.position - p), 1e-4F) << mode;
        if (mode == kParticleSystemRenderModeHorizontalBillboard)
            for (const ParticleSystemVertex& v : quad)
                EXPECT_NEAR(p.y, v.position.y, 1e-4F) << "in the world XZ plane";
        else
        {
            const Vector3f n = Cross(quad[0].position - quad[2].position, quad[1].position - quad[3].position);
            EXPECT_NEAR(0.0F, n.y / Magnitude(n), 1e-4F) << "upright: its plane holds the world Y axis";
        }
    }

    // A render mode outside 0 to 4 (as loaded) schedules and draws nothing.
    ParticleSystemRenderer& unknown = NewSystem("Unknown", 5, p);
    unknown.SetRenderMode(9);
    m_Device.batches.clear();
    Schedule({&unknown}, camera);
    EXPECT_TRUE(m_Device.batches.empty());
    EXPECT_TRUE(Draw({&unknown}).empty());
}

TEST_F(ParticleGeometryTest, Reuse_OncePerView_AgainForAnother_NothingForNoParticles)
{
    Camera& first = NewCamera("First", Vector3f(0, 0, -10));
    Camera& same = NewCamera("Same", Vector3f(0, 0, -10));
    Camera& other = NewCamera("Other", Vector3f(3, 0, -10));
    ParticleSystemRenderer& renderer = NewSystem("Sparks", 2);
    ParticleSystemRenderer& empty = NewSystem("Empty", 0);
    Schedule({&renderer, &empty}, first);
    Schedule({&renderer, &empty}, same);
    ASSERT_EQ(1u, m_Device.batches.size());
    EXPECT_EQ(2u, m_Device.batches[0].instructions.size()) << "one renderer's quads and the index job";
    Schedule({&renderer}, other);
    EXPECT_EQ(2u, m_Device.batches.size());
    // The next frame builds again.
    DynamicVBO::NextFrame();
    Schedule({&renderer}, other);
    EXPECT_EQ(3u, m_Device.batches.size());
    m_Device.batches.clear();
    Schedule({&empty}, first);
    EXPECT_TRUE(m_Device.batches.empty());
    EXPECT_TRUE(Draw({&empty}).empty());
}

TEST_F(ParticleGeometryTest, TwentyThousandParticles_DrawInBatchesOf16384_OverOneIndexJob)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    ParticleSystemRenderer& renderer = NewSystem("Crowd", 20000);
    Schedule({&renderer}, camera);
    ASSERT_EQ(1u, m_Device.batches.size());
    const std::vector<GeometryJobInstruction>& instructions = m_Device.batches[0].instructions;
    ASSERT_EQ(2u, instructions.size());
    EXPECT_EQ(52u, instructions[0].stride);
    EXPECT_EQ(80000u, instructions[0].vertexCount);
    EXPECT_EQ(98304u, instructions[1].indexCount);
    EXPECT_EQ(0u, instructions[1].vertexCount);
    EXPECT_EQ(kPrimitiveTriangles, m_Device.batches[0].topology);
    Draw({&renderer});
    const std::vector<RecordingGfxDevice::Draw>& draws = m_Device.GetDraws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(4u * 16384u, draws[0].range.vertexCount);
    EXPECT_EQ(6u * 16384u, draws[0].range.indexCount);
    EXPECT_EQ(4u * 3616u, draws[1].range.vertexCount);
    EXPECT_EQ(6u * 3616u, draws[1].range.indexCount);
    ASSERT_EQ(6u * 3616u, draws[1].indices.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3}), std::vector<uint16_t>(draws[1].indices.begin(), draws[1].indices.begin() + 6));
}

TEST_F(ParticleGeometryTest, TwoRenderersShareOneChunk_TwoViewsEachGetTheirOwnGeometry)
{
    ScopedJobWorkers workers(3);
    Camera& left = NewCamera("Left", Vector3f(-2, 0, -10));
    Camera& right = NewCamera("Right", Vector3f(2, 0, -10));
    ParticleSystemRenderer& a = NewSystem("A", 3, Vector3f(-1, 0, 0));
    ParticleSystemRenderer& b = NewSystem("B", 2, Vector3f(1, 0, 0));
    SystemOf(a).GetRenderer()->SetSortMode(kParticleSystemSortModeDistance);
    Schedule({&a, &b}, left);
    ASSERT_EQ(1u, m_Device.batches.size());
    EXPECT_EQ(a.GetGeometryRecord().chunk.id, b.GetGeometryRecord().chunk.id);
    EXPECT_EQ(0u, a.GetGeometryRecord().vertexOffset);
    EXPECT_EQ(3u * 208u, b.GetGeometryRecord().vertexOffset);
    std::vector<std::vector<ParticleSystemVertex> > draws = Draw({&a, &b});
    ASSERT_EQ(2u, draws.size());
    ASSERT_EQ(12u, draws[0].size());
    ASSERT_EQ(8u, draws[1].size());
    EXPECT_NEAR(-1.0F, (draws[0][0].position.x + draws[0][2].position.x) * 0.5F, 1e-4F);
    EXPECT_NEAR(1.0F, (draws[1][0].position.x + draws[1][2].position.x) * 0.5F, 1e-4F);

    // Another view in the same frame: both quads still centred on their particles.
    Schedule({&a, &b}, right);
    draws = Draw({&a, &b});
    ASSERT_EQ(2u, draws.size());
    EXPECT_NEAR(-1.0F, (draws[0][0].position.x + draws[0][2].position.x) * 0.5F, 1e-4F);
    EXPECT_NEAR(1.0F, (draws[1][4].position.x + draws[1][6].position.x) * 0.5F, 1e-4F);
}

TEST_F(ParticleGeometryTest, AFrameOfUpdateJobsThenTheCullingCallback_BuildsEverySystemsQuadsOnTheWorkers)
{
    ScopedJobWorkers workers(4);
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    std::vector<ParticleSystemRenderer*> renderers;
    for (int i = 0; i < 6; ++i)
    {
        ParticleSystemRenderer& renderer = NewSystem("Fountain", 0);
        ParticleSystem& system = SystemOf(renderer);
        system.GetReadOnlyState().randomSeed = 40u + (uint32_t)i;
        system.GetEmissionModule().SetEnabled(true);
        system.GetEmissionModule().GetEmissionData().rate.minMaxState = kMMCScalar;
        system.GetEmissionModule().GetEmissionData().rate.SetScalar(400.0F);
        renderer.SetSortMode(i % 2 == 0 ? kParticleSystemSortModeDistance : kParticleSystemSortModeNone);
        system.Play();
        renderers.push_back(&renderer);
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Clock->AdvanceSeconds(0.05);
        GetTimeManager().Update();
        DynamicVBO::NextFrame();
        ParticleSystem::BeginUpdateAll();
        // The update jobs are still running: the culling callback completes them first.
        std::vector<BaseRenderer*> visible(renderers.begin(), renderers.end());
        const CallbackArray<BaseRenderer**, int, Camera&>& callbacks = GlobalCallbacks::Get().cullingOutputReady[kRendererParticleSystem];
        for (uint32_t c = 0; c < callbacks.GetNumRegistered(); ++c)
            callbacks[c](visible.data(), (int)visible.size(), camera);
        ParticleSystem::EndUpdateAll();
    }
    const std::vector<std::vector<ParticleSystemVertex> > draws = Draw(renderers);
    ASSERT_EQ(renderers.size(), draws.size());
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(4 * SystemOf(*renderers[i]).GetParticleCount(), draws[i].size()) << i;
}

// ------------------------------------------------------------------ mesh particles

TEST_F(ParticleGeometryTest, MeshParticles_1500CopiesOf24Vertices_CloseTheFirstChunkBeforeParticle1365)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    Mesh& mesh = MakeParticleMesh({24});
    ParticleSystemRenderer& renderer = NewMeshSystem("Meshes", 1500, {&mesh});
    Schedule({&renderer}, camera);
    const ParticleSystemTempMeshData& data = renderer.GetGeometryRecord().meshData;
    ASSERT_EQ(2, data.chunkCount);
    EXPECT_EQ(1365u, data.chunkEnds[0][0]);
    EXPECT_EQ(1365u * 24u, data.chunkEnds[1][0]);
    EXPECT_EQ(1365u * 66u, data.chunkEnds[2][0]);
    EXPECT_EQ(1500u, data.chunkEnds[0][1]);
    EXPECT_EQ(36000u, data.chunkEnds[1][1]);
    Draw({&renderer});
    const std::vector<RecordingGfxDevice::Draw>& draws = m_Device.GetDraws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(1365u * 24u, draws[0].range.vertexCount);
    EXPECT_EQ(135u * 24u, draws[1].range.vertexCount);
    EXPECT_EQ(135u * 66u, draws[1].range.indexCount);
    // Indices count from each chunk's first vertex: the second chunk starts at 0 again.
    ASSERT_EQ(draws[1].range.indexCount, draws[1].indices.size());
    EXPECT_EQ(0, draws[1].indices[0]);
    EXPECT_EQ(135 * 24 - 1, *std::max_element(draws[1].indices.begin(), draws[1].indices.end()));
}

TEST_F(ParticleGeometryTest, MeshParticles_40000Vertices_OneParticleAChunk_PastTheEighthDroppedWithAWarning)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    Mesh& mesh = MakeParticleMesh({40000, false, false, false, 0});
    ParticleSystemRenderer& renderer = NewMeshSystem("Huge", 10, {&mesh});
    LogCapture log;
    Schedule({&renderer}, camera);
    EXPECT_EQ(1u, log.Count("Mesh particle system has too many vertices - some particles will be ignored"));
    const ParticleSystemTempMeshData& data = renderer.GetGeometryRecord().meshData;
    ASSERT_EQ(8, data.chunkCount);
    for (uint32_t c = 0; c < 8; ++c)
        EXPECT_EQ(c + 1, data.chunkEnds[0][c]);
    ASSERT_EQ(1u, m_Device.batches.size());
    EXPECT_EQ(8u * 40000u, m_Device.batches[0].instructions[0].vertexCount);
    Draw({&renderer});
    EXPECT_EQ(8u, m_Device.GetDraws().size());
}

TEST_F(ParticleGeometryTest, MeshParticles_TwoMeshes_TheFactorPicksTheMesh_TheSameSeedAlwaysTheSame)
{
    EXPECT_EQ(0, ChooseParticleMesh(12345u, 1));
    size_t ones = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed)
    {
        const int k = ChooseParticleMesh(seed, 2);
        EXPECT_EQ(k, ChooseParticleMesh(seed, 2));
        Rand random(seed + 0xBC524E5Fu);
        const float r = (float)(random.NextUInt() & 0x7FFFFF) / 8388607.0F;
        if (r < 0.49F || r > 0.51F)
            EXPECT_EQ(r > 0.5F ? 1 : 0, k) << "factor " << r;
        ones += (size_t)k;
    }
    EXPECT_NEAR(1000.0, (double)ones, 100.0);
}

// The chunk ends come from the job after its sort: with meshes of two sizes a
// draw covers exactly the copies the job wrote into it.
TEST_F(ParticleGeometryTest, MeshParticles_SortedByDistance_EveryDrawCoversWhatTheJobWrote)
{
    ScopedJobWorkers workers(2);
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    Mesh& small = MakeParticleMesh({24});
    Mesh& large = MakeParticleMesh({36});
    ParticleSystemRenderer& renderer = NewMeshSystem("Sorted", 2000, {&small, &large});
    renderer.SetSortMode(kParticleSystemSortModeDistance);
    ParticleSystemParticles& ps = SystemOf(renderer).GetParticles();
    for (size_t i = 0; i < ps.array_size(); ++i)
        ps.position[i] = Vector3f(0.0F, 0.0F, (float)((i * 7919) % 2000));
    Schedule({&renderer}, camera);
    Draw({&renderer});
    const std::vector<RecordingGfxDevice::Draw>& draws = m_Device.GetDraws();
    const ParticleSystemTempMeshData& data = renderer.GetGeometryRecord().meshData;
    ASSERT_EQ((size_t)data.chunkCount, draws.size());
    ASSERT_GE(data.chunkCount, 2);
    // The storage is sorted now, far first: walk it as the job did.
    size_t particle = 0;
    for (size_t d = 0; d < draws.size(); ++d)
    {
        uint32_t vertices = 0, indices = 0;
        for (; particle < data.chunkEnds[0][d]; ++particle)
        {
            const bool isLarge = ChooseParticleMesh(ps.randomSeed[particle], 2) == 1;
            vertices += isLarge ? 36 : 24;
            indices += isLarge ? 102 : 66;
        }
        EXPECT_EQ(vertices, draws[d].range.vertexCount) << "draw " << d;
        EXPECT_EQ(indices, draws[d].range.indexCount) << "draw " << d;
        EXPECT_LT(draws[d].range.vertexCount, 32768u);
        ASSERT_EQ(draws[d].range.indexCount, draws[d].indices.size());
        EXPECT_LT(*std::max_element(draws[d].indices.begin(), draws[d].indices.end()), vertices);
        // The first copy of the draw sits at the particle that starts it.
        const size_t first = d == 0 ? 0 : data.chunkEnds[0][d - 1];
        Vector3f position;
        std::memcpy(&position, draws[d].vertexBytes.data(), sizeof(position));
        EXPECT_NEAR(ps.position[first].z - 0.2F, position.z, 1e-3F) << "draw " << d;
    }
    EXPECT_EQ(2000u, particle);
    for (size_t i = 1; i < ps.array_size(); ++i)
        ASSERT_GE(ps.position[i - 1].z, ps.position[i].z);
}

TEST_F(ParticleGeometryTest, MeshParticles_TheSixLayouts_WriteTheirChannels)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    struct Case
    {
        const char* name;
        MeshSpec spec;
        bool sheet;
        uint32_t mask;
        uint32_t stride;
    };
    const Case cases[] = {
        {"tangents", {4, true, true, true, 2}, false, 143, 52},
        {"normals", {4, true, false, false, 2}, false, 15, 36},
        {"positions", {4, false, false, false, 2}, false, 13, 24},
        {"tangents, sheet", {4, true, true, true, 2}, true, 143, 52},
        {"normals, sheet, 3-component coordinates", {4, true, false, false, 3}, true, 15, 40},
        {"positions, sheet", {4, false, false, true, 2}, true, 13, 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& mesh = MakeParticleMesh(c.spec);
        ParticleSystemRenderer& renderer = NewMeshSystem("Layout", 1, {&mesh}, Vector3f(1, 2, 3));
        ParticleSystem& system = SystemOf(renderer);
        system.GetParticles().color[0] = ColorRGBA32(200, 100, 50, 255);
        if (c.sheet)
        {
            UVModule& uv = system.GetUVModule();
            uv.SetEnabled(true);
            uv.tilesX = 2;
            uv.tilesY = 2;
            uv.frameOverTime.minMaxState = kMMCScalar;
            uv.frameOverTime.SetScalar(0.6F);
            uv.CheckConsistency();
        }
        Schedule({&renderer}, camera);
        const ParticleSystemTempMeshData& data = renderer.GetGeometryRecord().meshData;
        EXPECT_EQ(c.mask, data.channelMask);
        ASSERT_EQ(c.stride, data.vertexStride);
        Draw({&renderer});
        ASSERT_EQ(1u, m_Device.GetDraws().size());
        const std::vector<uint8_t>& bytes = m_Device.GetDraws()[0].vertexBytes;
        ASSERT_EQ(4u * c.stride, bytes.size());
        const uint8_t* v1 = bytes.data() + c.stride;   // vertex 1 of the mesh: (0.1, 0, 0) - 0.2
        Vector3f position;
        std::memcpy(&position, v1 + data.layout[kShaderChannelVertex].offset, sizeof(position));
        ExpectNear(Vector3f(0.9F, 1.8F, 2.8F), position, "position in particle space");
        if (c.mask & 2)
        {
            Vector3f normal;
            std::memcpy(&normal, v1 + data.layout[kShaderChannelNormal].offset, sizeof(normal));
            ExpectNear(Vector3f(0, 0, -1), normal, "normal");
        }
        ColorRGBA32 color;
        std::memcpy(&color, v1 + data.layout[kShaderChannelColor].offset, sizeof(color));
        // ((m + 1) × c) / 256: a mesh without colours reads white and keeps the particle's.
        EXPECT_EQ(c.spec.colors ? ColorRGBA32(200, 50, 0, 255) : ColorRGBA32(200, 100, 50, 255), color);
        float uv[3];
        std::memcpy(uv, v1 + data.layout[kShaderChannelTexCoord0].offset, sizeof(float) * (size_t)c.spec.uvDimension);
        const float u = 0.251F, vv = 0.501F;
        if (c.sheet)
        {
            // Frame 2 of 2 × 2: column 0, row 1, fraction 0.4.
            EXPECT_NEAR(0.5F * u, uv[0], 1e-5F);
            EXPECT_NEAR(0.5F * vv, uv[1], 1e-5F);
            if (c.spec.uvDimension == 3)
            {
                EXPECT_NEAR(0.4F, uv[2], 1e-5F) << "the blend fraction";
            }
        }
        else
        {
            EXPECT_FLOAT_EQ(u, uv[0]);
            EXPECT_FLOAT_EQ(vv, uv[1]);
        }
        if (c.mask & 128)
        {
            float tangent[4];
            std::memcpy(tangent, v1 + data.layout[kShaderChannelTangent].offset, sizeof(tangent));
            EXPECT_FLOAT_EQ(1.0F, tangent[0]);
            EXPECT_FLOAT_EQ(-1.0F, tangent[3]);
        }
        DynamicVBO::NextFrame();
    }
}

TEST_F(ParticleGeometryTest, MeshParticles_WithoutAFirstMesh_DrawNothing_AQuadRendererBesideThemStillDraws)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    ParticleSystemRenderer& none = NewMeshSystem("None", 5, {});
    ParticleSystemRenderer& quads = NewSystem("Quads", 2);
    Mesh& mesh = MakeParticleMesh({24});
    ParticleSystemRenderer& meshes = NewMeshSystem("Meshes", 3, {&mesh});
    Schedule({&none, &quads, &meshes}, camera);
    EXPECT_EQ(0u, none.GetGeometryRecord().particleCount);
    ASSERT_EQ(2u, m_Device.batches.size());
    EXPECT_EQ(1u, m_Device.batches[0].instructions.size()) << "the mesh jobs first";
    Draw({&none, &quads, &meshes});
    const std::vector<RecordingGfxDevice::Draw>& draws = m_Device.GetDraws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(3u * 24u, draws[0].range.vertexCount) << "the mesh draw first";
    EXPECT_EQ(8u, draws[1].range.vertexCount);
}

TEST_F(ParticleGeometryTest, MeshParticles_EveryVertexTheJobWritesLiesInTheSystemsBounds)
{
    Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
    Mesh& mesh = MakeParticleMesh({24});
    ParticleSystemRenderer& renderer = NewMeshSystem("Bounded", 20, {&mesh});
    ParticleSystem& system = SystemOf(renderer);
    ParticleSystemParticles& ps = system.GetParticles();
    ps.SetUsesAxisOfRotation();
    Rand random(5);
    for (size_t i = 0; i < ps.array_size(); ++i)
    {
        ps.position[i] = Vector3f(random.NextFloat(), random.NextFloat(), random.NextFloat()) * 4.0F;
        ps.axisOfRotation[i] = Vector3f(random.NextFloat() - 0.5F, random.NextFloat() - 0.5F, random.NextFloat() - 0.5F);
        ps.rotation[i] = random.NextFloat() * 6.28F;
    }
    // World space: the box of the particles themselves, padded by their size and the mesh's radius.
    system.GetState().supportsProcedural = system.DetermineSupportsProcedural();
    ASSERT_FALSE(system.GetState().supportsProcedural);
    ParticleSystem::UpdateBounds(system, ps, system.GetState());
    const MinMaxAABB bounds = system.GetState().minMaxAABB;
    Schedule({&renderer}, camera);
    Draw({&renderer});
    ASSERT_EQ(1u, m_Device.GetDraws().size());
    const ParticleSystemTempMeshData& data = renderer.GetGeometryRecord().meshData;
    const std::vector<uint8_t>& bytes = m_Device.GetDraws()[0].vertexBytes;
    ASSERT_EQ(20u * 24u * data.vertexStride, bytes.size());
    for (size_t at = 0; at < bytes.size(); at += data.vertexStride)
    {
        Vector3f p;
        std::memcpy(&p, bytes.data() + at + data.layout[kShaderChannelVertex].offset, sizeof(p));
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_GE(p[k], bounds.m_Min[k] - 1e-5F);
            EXPECT_LE(p[k], bounds.m_Max[k] + 1e-5F);
        }
    }
}
