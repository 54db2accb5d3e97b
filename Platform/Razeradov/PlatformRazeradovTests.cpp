#include "Platform/Razeradov/RazeradovUpdateManager.h"
#include "Platform/Razeradov/Testing/CanaryTextureAllocator.h"
#include "Platform/Razeradov/Testing/PlainThreadGroup.h"
#include "Tools/GIPrecompute/GIPrecompute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

using namespace Razeradov;
using GIPrecompute::Quad;
using GIPrecompute::SceneDescription;
using GIPrecompute::SystemData;

namespace
{
struct P
{
    float x, y, z;
};

// A parallelogram from corner 0 and its neighbours 1 and 3; lit towards (1 − 0) × (3 − 0).
Quad MakeQuad(P c0, P c1, P c3, float albedo = 0.5F)
{
    Quad quad;
    const P c2 = {c1.x + c3.x - c0.x, c1.y + c3.y - c0.y, c1.z + c3.z - c0.z};
    const P corners[4] = {c0, c1, c2, c3};
    for (int i = 0; i < 4; ++i)
    {
        quad.corners[i][0] = corners[i].x;
        quad.corners[i][1] = corners[i].y;
        quad.corners[i][2] = corners[i].z;
    }
    quad.albedo[0] = quad.albedo[1] = quad.albedo[2] = albedo;
    return quad;
}

// An axis-aligned box of size (sx, sy, sz) from the origin, faces lit inwards:
// −X, +X, −Y, +Y, −Z, +Z walls in that order.
void AddInwardBox(SceneDescription& scene, float sx, float sy, float sz)
{
    scene.quads.push_back(MakeQuad({0, 0, 0}, {0, sy, 0}, {0, 0, sz}));
    scene.quads.push_back(MakeQuad({sx, 0, 0}, {sx, 0, sz}, {sx, sy, 0}));
    scene.quads.push_back(MakeQuad({0, 0, 0}, {0, 0, sz}, {sx, 0, 0}));
    scene.quads.push_back(MakeQuad({0, sy, 0}, {sx, sy, 0}, {0, sy, sz}));
    scene.quads.push_back(MakeQuad({0, 0, 0}, {sx, 0, 0}, {0, sy, 0}));
    scene.quads.push_back(MakeQuad({0, 0, sz}, {0, sy, sz}, {sx, 0, sz}));
}

SceneDescription NewScene()
{
    SceneDescription scene;
    scene.systemGuid = {0x1234, 0x5678};
    return scene;
}

SystemData Build(const SceneDescription& scene)
{
    SystemData data;
    std::string error;
    EXPECT_TRUE(GIPrecompute::Precompute(scene, data, error)) << error;
    return data;
}

float FormFactorOf(const RadSystemCore& core, uint32_t from, uint32_t to)
{
    for (uint32_t f = core.rowStart[from]; f < core.rowStart[from + 1]; ++f)
        if (core.formFactors[f].cluster == to)
            return core.formFactors[f].value;
    return 0;
}

float DecodeRGBM5(const uint8_t* texel, int channel)
{
    return texel[channel] / 255.0F * texel[3] / 255.0F * 5.0F;
}

// A manager over a precomputed system, with its materials from the scene.
class SolverFixture
{
public:
    SolverFixture(const SceneDescription& scene, int workers, float bounce = 1.0F, float outputScale = 1.0F)
        : m_Scene(scene), m_Data(Build(scene))
    {
        m_Group = PlainThreadGroup::Create(workers);
        UpdateManagerProperties properties;
        properties.m_TextureAllocator = &allocator;
        properties.m_ThreadGroup = m_Group;
        manager = Geo::GeoNew<MultithreadCpuUpdateManager>(properties, nullptr);
        UpdateManagerWorkerProperties worker;
        worker.m_BounceScale = bounce;
        worker.m_IndirectOutputScale = outputScale;
        manager->EnqueueSetWorkerProperties(worker);
        visibility = ConvertEndian(0, m_Data.visibility.data(), m_Data.visibility.size());
        system = manager->AllocateSystem(&m_Data.core, &m_Data.workspace, visibility, 1);
        EXPECT_NE(system, nullptr);
        EXPECT_TRUE(manager->EnqueueAddSystem(system));
        manager->EnqueueSetObjectParameter(guid(), BaseSystem::SetEmissiveEnvironment, kEnvironment);
        probes.resize(m_Data.probeSets.size());
        for (size_t p = 0; p < m_Data.probeSets.size(); ++p)
        {
            probes[p].assign(m_Data.probeSets[p].core.probeCount * 12, -1.0F);
            BaseProbeSet* set = manager->AllocateProbeSet(&m_Data.probeSets[p].core, false, nullptr, 4, probes[p].data());
            EXPECT_TRUE(manager->EnqueueAddProbeSet(set));
            manager->EnqueueSetObjectParameter(set->GetGuid(), BaseProbeSet::SetEmissiveEnvironment, kEnvironment);
        }
        SendMaterials();
    }
    ~SolverFixture() { manager->Release(); }

    const Geo::GeoGuid& guid() const { return m_Data.core.header.guid; }
    const SystemData& data() const { return m_Data; }

    void SendMaterials()
    {
        Geo::Array<uint8_t> albedoTexels, emissionTexels;
        GIPrecompute::MakeMaterialTextures(m_Scene, m_Data, albedoTexels, emissionTexels);
        const ClusterAlbedoWorkspaceMaterialData* data = &m_Data.albedoData;
        std::vector<uint8_t> workspaceMemory(CalcDynamicMaterialWorkspaceSize(data) + 16);
        void* aligned[3];
        std::vector<std::vector<uint8_t>> blocks;
        const size_t sizes[3] = {CalcDynamicMaterialWorkspaceSize(data), CalcAlbedoBufferSize(&m_Data.workspace), CalcEmissiveBufferSize(&m_Data.workspace)};
        for (int i = 0; i < 3; ++i)
        {
            blocks.emplace_back(sizes[i] + 16);
            aligned[i] = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(blocks.back().data()) + 15) & ~uintptr_t(15));
        }
        DynamicMaterialWorkspace* workspace = CreateDynamicMaterialWorkspace(aligned[0], sizes[0], data);
        AlbedoBuffer* albedo = CreateAlbedoBuffer(aligned[1], sizes[1], &m_Data.workspace);
        EmissiveBuffer* emissive = CreateEmissiveBuffer(aligned[2], sizes[2], &m_Data.workspace);
        const TextureSamplerParameters albedoTexture = {albedoTexels.data(), data->textureWidth, data->textureHeight, data->textureWidth * 4};
        const TextureSamplerParameters emissionTexture = {emissionTexels.data(), data->textureWidth, data->textureHeight, data->textureWidth * 4};
        ASSERT_TRUE(InitialiseAlbedoBufferFromTexture(workspace, data, albedoTexture, 1, albedo));
        ASSERT_TRUE(InitialiseEmissiveBufferFromTexture(workspace, data, emissionTexture, 97.0F, 1, emissive));
        ASSERT_TRUE(UpdateAlbedoBuffer(workspace, data, albedo));
        ASSERT_TRUE(UpdateEmissiveBuffer(workspace, data, emissive));
        SystemAlbedoData record;
        record.m_AlbedoBuffer = albedo;
        record.m_EmissiveBuffer = emissive;
        // The buffers die here: the manager must have copied them.
        manager->EnqueueSetObjectParameter(guid(), BaseSystem::SetAlbedoData, record);
    }

    void SetUniformEnvironment(float r, float g, float b)
    {
        const int resolution = 4;
        std::vector<float> texels(6 * resolution * resolution * 4);
        for (size_t t = 0; t < texels.size(); t += 4)
        {
            texels[t] = r;
            texels[t + 1] = g;
            texels[t + 2] = b;
            texels[t + 3] = 1;
        }
        manager->EnqueueUpdateEmissiveEnvironment(kEnvironment, resolution, texels.data());
        texels.assign(texels.size(), -7.0F); // copied when queued
    }

    // n updates, each followed by a flush, then one more publish.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            manager->Update();
            manager->FlushCommands();
        }
        manager->Update();
        manager->FlushCommands();
    }

    std::vector<Colour> Radiosity() const
    {
        std::vector<Colour> values(m_Data.core.clusterCount);
        EXPECT_TRUE(manager->CopyClusterRadiosity(guid(), values.data(), values.size()));
        return values;
    }

    double WeightedExitance() const
    {
        double sum = 0;
        const std::vector<Colour> b = Radiosity();
        for (uint32_t c = 0; c < m_Data.core.clusterCount; ++c)
            sum += m_Data.core.clusterAreas[c] * b[c].r;
        return sum;
    }

    static constexpr Geo::GeoGuid kEnvironment = {0, 8};
    CanaryTextureAllocator allocator;
    MultithreadCpuUpdateManager* manager = nullptr;
    const PrecomputedVisibilityData* visibility = nullptr;
    CpuSystem* system = nullptr;
    std::vector<std::vector<float>> probes;

private:
    SceneDescription m_Scene;
    SystemData m_Data;
    PlainThreadGroup* m_Group = nullptr;
};

SceneDescription FineScene()
{
    SceneDescription scene = NewScene();
    scene.sampleSide = 8;
    scene.occlusionSide = 4;
    return scene;
}
} // namespace

// Form factors of unit squares against their closed forms; an occluder over
// half the receiver leaves the other half's share (half, by symmetry).
TEST(GIPrecomputeFormFactors, UnitSquares_MatchTheClosedFormsWithin1Percent_OccluderLeavesTheUnblockedShare)
{
    struct Case
    {
        const char* name;
        Quad target;
        Quad occluder;
        float expected;
    };
    const Quad source = MakeQuad({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const Case cases[] = {
        {"opposed", MakeQuad({0, 0, 1}, {0, 1, 1}, {1, 0, 1}), MakeQuad({0, 0, 0.999F}, {0, 1, 0.999F}, {0.5F, 0, 0.999F}), 0.1998F},
        {"perpendicular", MakeQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 0}), MakeQuad({0, 0.001F, 0}, {0, 0.001F, 1}, {0.5F, 0.001F, 0}), 0.2000F},
    };
    for (const Case& c : cases)
    {
        SceneDescription open = FineScene();
        open.quads.push_back(source);
        open.quads.push_back(c.target);
        const SystemData unoccluded = Build(open);
        EXPECT_NEAR(FormFactorOf(unoccluded.core, 0, 1), c.expected, c.expected * 0.01F) << c.name;
        // Reciprocity of equal areas.
        EXPECT_NEAR(FormFactorOf(unoccluded.core, 0, 1), FormFactorOf(unoccluded.core, 1, 0), 1e-3F) << c.name;

        SceneDescription blocked = open;
        blocked.quads.push_back(c.occluder);
        const SystemData occluded = Build(blocked);
        EXPECT_NEAR(FormFactorOf(occluded.core, 0, 1), c.expected / 2, c.expected * 0.01F) << c.name;
    }
}

TEST(GIPrecomputeFormFactors, ClosedBox_RowsSumToOne_AndReciprocityHolds)
{
    SceneDescription scene = FineScene();
    AddInwardBox(scene, 1, 2, 1);
    const SystemData data = Build(scene);
    const RadSystemCore& core = data.core;
    ASSERT_EQ(core.clusterCount, 10u);
    for (uint32_t i = 0; i < core.clusterCount; ++i)
    {
        double sum = 0;
        for (uint32_t f = core.rowStart[i]; f < core.rowStart[i + 1]; ++f)
            sum += core.formFactors[f].value;
        EXPECT_NEAR(sum, 1.0, 1e-3) << "row " << i;
        for (uint32_t j = 0; j < core.clusterCount; ++j)
            EXPECT_NEAR(core.clusterAreas[i] * FormFactorOf(core, i, j), core.clusterAreas[j] * FormFactorOf(core, j, i), 1e-3) << i << " " << j;
    }
}

TEST(GIPrecomputeFormFactors, PointToPolygon_BehindOrBelowTheHorizonGivesNothing)
{
    const float point[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    const float facingDown[4][3] = {{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}};
    const float facingUp[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    const float belowHorizon[4][3] = {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}};
    EXPECT_GT(GIPrecompute::PointToPolygonFormFactor(point, up, facingDown, 4), 0.5F);
    EXPECT_EQ(GIPrecompute::PointToPolygonFormFactor(point, up, facingUp, 4), 0.0F);
    EXPECT_EQ(GIPrecompute::PointToPolygonFormFactor(point, up, belowHorizon, 4), 0.0F);
}

// A closed unit cube, one face emitting: the full solve reaches
// e·A_e / (1 − rho), and k single sweeps the geometric partial sums. The
// materials pass through 8-bit textures, so rho and e are their stored values.
TEST(RazeradovSolve, ClosedBox_EnergyMatchesTheGeometricSeries)
{
    for (float rho : {0.5F, 0.9F})
    {
        SceneDescription scene = NewScene();
        scene.sampleSide = 4;
        AddInwardBox(scene, 1, 1, 1);
        for (Quad& quad : scene.quads)
            quad.albedo[0] = quad.albedo[1] = quad.albedo[2] = rho;
        scene.quads[2].emission[0] = scene.quads[2].emission[1] = scene.quads[2].emission[2] = 1.0F;
        const double stored = std::lround(rho * 255) / 255.0;
        double emitted = 0; // e·A_e: all the exitance after the first sweep
        {
            SolverFixture solver(scene, 2);
            for (int k = 1; k <= 4; ++k)
            {
                solver.manager->Update();
                solver.manager->FlushCommands();
                if (k == 1)
                    emitted = solver.WeightedExitance();
                const double expected = emitted * (1 - std::pow(stored, k)) / (1 - stored);
                EXPECT_NEAR(solver.WeightedExitance(), expected, expected * 1e-4) << "rho " << rho << " after " << k;
            }
        }
        EXPECT_NEAR(emitted, 1.0, 0.01);
        SolverFixture solver(scene, 2);
        solver.manager->EnqueueSetDoFullSolveNextFrame();
        solver.Frames(0);
        const double expected = emitted / (1 - stored);
        EXPECT_NEAR(solver.WeightedExitance(), expected, expected * 0.005) << "rho " << rho;
    }
}

// An open floor under a uniform sky: with bounce 0 the output is the
// environment it sees; output scale 2 doubles every decoded texel.
TEST(RazeradovSolve, NoEmitters_BounceZeroLeavesTheEnvironment_OutputScaleDoubles)
{
    SceneDescription scene = NewScene();
    scene.texelsPerUnit = 2;
    scene.quads.push_back(MakeQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.8F));
    std::vector<float> decoded[2];
    for (int pass = 0; pass < 2; ++pass)
    {
        SolverFixture solver(scene, 1, 0.0F, pass == 0 ? 1.0F : 2.0F);
        solver.SetUniformEnvironment(0.2F, 0.4F, 0.6F);
        solver.manager->EnqueueSetDoFullSolveNextFrame();
        solver.Frames(1);
        CanaryTexture& texture = *solver.allocator.textures[0];
        EXPECT_TRUE(texture.CanariesIntact());
        EXPECT_GE(texture.updates, 1);
        for (int y = 0; y < solver.data().core.outputHeight; ++y)
            for (int x = 0; x < solver.data().core.outputWidth; ++x)
                for (int k = 0; k < 3; ++k)
                    decoded[pass].push_back(DecodeRGBM5(texture.Texel(x, y), k));
    }
    ASSERT_EQ(decoded[0].size(), 12u);
    for (size_t i = 0; i < decoded[0].size(); ++i)
    {
        EXPECT_NEAR(decoded[0][i], 0.2F * (1 + i % 3), 0.01F) << i;
        EXPECT_NEAR(decoded[1][i], 2 * decoded[0][i], 0.02F * decoded[0][i]) << i;
    }
}

TEST(RazeradovLights, PointLight_GivesColourTimesCosineTimesTable_AndAPatchBehindAnotherGetsNone)
{
    SceneDescription scene = NewScene();
    scene.sampleSide = 1;
    scene.quads.push_back(MakeQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));              // floor, lit upwards
    scene.quads.push_back(MakeQuad({0.25F, -1, 0.25F}, {0.25F, -1, 0.75F}, {0.75F, -1, 0.25F})); // under it
    SolverFixture solver(scene, 1);
    InputLightFalloffTable table;
    table.m_Table[5] = 0.625F;
    PointLight light;
    light.m_Position[0] = 0.5F, light.m_Position[1] = 2.0F, light.m_Position[2] = 0.5F;
    light.m_Colour[0] = 1.0F, light.m_Colour[1] = 0.5F, light.m_Colour[2] = 0.25F;
    // The floor's centre is at the table's sample 5: distance / radius = 3/13.
    light.m_Radius = 2.0F / InputLightFalloffTable::g_TableSampleIndices[5];
    light.m_FalloffTable = &table;
    UpdateLightCommandGeneric(*solver.manager, {7, 7}, light, 0, 1, false, true);
    solver.Frames(1);
    std::vector<Colour> direct(solver.data().core.clusterCount);
    ASSERT_TRUE(CopyInputLightingBuffer(*solver.manager, solver.guid(), direct.data(), direct.size()));
    EXPECT_NEAR(direct[0].r, 1.0F * 0.625F, 1e-5F);
    EXPECT_NEAR(direct[0].g, 0.5F * 0.625F, 1e-5F);
    EXPECT_NEAR(direct[0].b, 0.25F * 0.625F, 1e-5F);
    EXPECT_EQ(direct[1].r, 0.0F);
    float position[3];
    Colour lit;
    ASSERT_TRUE(GetInputWorkspaceLitDebugPoint(*solver.manager, &solver.data().workspace, 0, position, lit));
    EXPECT_FLOAT_EQ(lit.r, direct[0].r);
    EXPECT_FLOAT_EQ(position[1], 0.0F);
    // Removing the light takes its light away at the next update.
    solver.manager->EnqueueRemoveLight({7, 7});
    solver.Frames(0);
    ASSERT_TRUE(CopyInputLightingBuffer(*solver.manager, solver.guid(), direct.data(), direct.size()));
    EXPECT_EQ(direct[0].r, 0.0F);
}

// Enough clusters for several tasks a sweep: 1 and 4 workers write the same bytes.
TEST(RazeradovSolve, OneAndFourWorkers_GiveByteIdenticalOutputsAndProbes)
{
    SceneDescription scene = NewScene();
    scene.texelsPerUnit = 7;
    scene.sampleSide = 1;
    scene.occlusionSide = 1;
    scene.environmentSide = 2;
    scene.probeDirections = 64;
    AddInwardBox(scene, 1, 1, 1.5F);
    scene.quads.pop_back(); // open to the sky
    scene.quads[0].emission[0] = 2.0F;
    GIPrecompute::ProbeSetDescription probes;
    probes.guid = {9, 9};
    probes.positions = {0.5F, 0.5F, 0.5F, 1, 0.2F, 0.7F, 1.0F, 1};
    scene.probeSets.push_back(probes);
    std::vector<uint8_t> outputs[2];
    std::vector<float> probeValues[2];
    int run = 0;
    for (int workers : {1, 4})
    {
        SolverFixture solver(scene, workers);
        ASSERT_GT(solver.data().core.clusterCount, 300u);
        solver.SetUniformEnvironment(0.3F, 0.2F, 0.1F);
        solver.Frames(3);
        outputs[run] = solver.allocator.textures[0]->Texels();
        const std::vector<uint8_t>& directional = solver.allocator.textures[1]->Texels();
        outputs[run].insert(outputs[run].end(), directional.begin(), directional.end());
        probeValues[run] = solver.probes[0];
        ++run;
    }
    EXPECT_TRUE(outputs[0] == outputs[1]);
    ASSERT_EQ(probeValues[0].size(), probeValues[1].size());
    EXPECT_EQ(memcmp(probeValues[0].data(), probeValues[1].data(), probeValues[0].size() * sizeof(float)), 0);
}

TEST(RazeradovUpdateManager, HeldThreadGroup_KeepsTheUpdateLimitedUntilReleased)
{
    SceneDescription scene = NewScene();
    scene.quads.push_back(MakeQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
    PlainThreadGroup* group = PlainThreadGroup::Create(2);
    UpdateManagerProperties properties;
    CanaryTextureAllocator allocator;
    properties.m_TextureAllocator = &allocator;
    properties.m_ThreadGroup = group;
    MultithreadCpuUpdateManager* manager = Geo::GeoNew<MultithreadCpuUpdateManager>(properties, nullptr);
    SystemData data = Build(scene);
    CpuSystem* system = manager->AllocateSystem(&data.core, &data.workspace, ConvertEndian(0, data.visibility.data(), data.visibility.size()), 1);
    ASSERT_TRUE(manager->EnqueueAddSystem(system));
    EXPECT_FALSE(manager->EnqueueAddSystem(system)) << "a live GUID is refused";
    EXPECT_FALSE(manager->IsUpdateLimited());
    group->Hold();
    manager->Update();
    while (!group->IsRunWaiting())
        std::this_thread::yield();
    EXPECT_TRUE(manager->IsUpdateLimited());
    manager->Update(); // no second update is queued behind the running one
    EXPECT_TRUE(manager->IsUpdateLimited());
    EXPECT_TRUE(group->IsStarted());
    group->Unhold();
    manager->FlushCommands();
    EXPECT_FALSE(manager->IsUpdateLimited());
    const int runs = group->GetRunCount();
    manager->FlushCommands();
    EXPECT_EQ(group->GetRunCount(), runs);
    manager->StopWorking();
    EXPECT_FALSE(group->IsStarted()) << "Shutdown runs as the command thread stops";
    manager->Release();
}

TEST(RazeradovProbes, UniformEnvironment_GivesItInTheConstantTermsAndZeroInXYZ)
{
    SceneDescription scene = NewScene();
    scene.quads.push_back(MakeQuad({100, 100, 100}, {100, 100, 100.01F}, {100.01F, 100, 100}));
    GIPrecompute::ProbeSetDescription probes;
    probes.guid = {5, 5};
    probes.positions = {0, 0, 0, 1, 1, 2, 3, 1};
    scene.probeSets.push_back(probes);
    SolverFixture solver(scene, 1);
    solver.SetUniformEnvironment(0.25F, 0.5F, 1.0F);
    solver.Frames(1);
    const float c[3] = {0.25F, 0.5F, 1.0F};
    for (int probe = 0; probe < 2; ++probe)
        for (int channel = 0; channel < 3; ++channel)
        {
            const float* sh = &solver.probes[0][probe * 12 + channel * 4];
            EXPECT_NEAR(sh[0], c[channel], 1e-5F);
            for (int k = 1; k < 4; ++k)
                EXPECT_NEAR(sh[k], 0.0F, 1e-5F) << probe << " " << channel << " " << k;
        }
}

// Every kind read back and written again gives the same bytes; every
// corruption gives null.
class RazeradovFiles : public ::testing::Test
{
protected:
    RazeradovFiles()
    {
        SceneDescription scene = NewScene();
        scene.sampleSide = 2;
        AddInwardBox(scene, 1, 1, 2);
        scene.quads.pop_back();
        GIPrecompute::ProbeSetDescription probes;
        probes.guid = {3, 4};
        probes.positions = {0.5F, 0.5F, 1, 1};
        scene.probeSets.push_back(probes);
        scene.probeDirections = 32;
        data = Build(scene);
    }

    std::vector<uint8_t> Bytes(const char* kind)
    {
        Geo::MemoryStream stream;
        EXPECT_TRUE(GIPrecompute::WriteKind(data, kind, 0, stream)) << kind;
        return std::vector<uint8_t>(stream.GetBytes().begin(), stream.GetBytes().end());
    }

    // Reads the bytes as the kind and writes what was read; empty for null.
    static std::vector<uint8_t> ReadAndWriteAgain(const char* kind, const std::vector<uint8_t>& bytes)
    {
        Geo::MemoryStream in(bytes.data(), bytes.size());
        Geo::MemoryStream out;
        const std::string k = kind;
        bool ok = false;
        if (k == "iws")
            if (InputWorkspace* read = ReadInputWorkspace(in, 0xFFFFFFFF))
                ok = WriteInputWorkspace(out, *read), Release(read);
        if (k == "rsc")
            if (RadSystemCore* read = ReadRadSystemCore(in, 4))
                ok = WriteRadSystemCore(out, *read), Release(read);
        if (k == "rpc")
            if (RadProbeSetCore* read = ReadRadProbeSetCore(in, 0xFFFFFFFF))
                ok = WriteRadProbeSetCore(out, *read), Release(read);
        if (k == "caw")
            if (ClusterAlbedoWorkspaceMaterialData* read = ReadClusterAlbedoWorkspaceMaterialData(in, 1))
                ok = WriteClusterAlbedoWorkspaceMaterialData(out, *read), Release(read);
        if (k == "rgb")
        {
            Geo::GeoRGBXTexture* texture = Geo::GeoRGBXTexture::Create();
            ok = texture->Load(in, -1) && texture->Save(out);
            texture->Release();
        }
        if (k == "vis" && bytes.size() >= 4)
        {
            int32_t length = 0;
            memcpy(&length, bytes.data(), 4);
            if (length >= 0 && static_cast<size_t>(length) == bytes.size() - 4)
            {
                void* block = Geo::AlignedMalloc(length, 16);
                memcpy(block, bytes.data() + 4, length);
                if (ConvertEndian(0, block, length))
                    ok = out.Write(&length, 4, 1) == 1 && out.Write(block, 1, length) == static_cast<size_t>(length);
                Geo::AlignedFree(block);
            }
        }
        if (!ok)
            return {};
        return std::vector<uint8_t>(out.GetBytes().begin(), out.GetBytes().end());
    }

    template<class T>
    static void Poke(std::vector<uint8_t>& bytes, size_t offset, T value)
    {
        ASSERT_LE(offset + sizeof(T), bytes.size());
        memcpy(bytes.data() + offset, &value, sizeof(T));
    }

    SystemData data;
};

TEST_F(RazeradovFiles, EveryKind_RoundTrips_AndEveryTruncationOrWrongHeaderGivesNull)
{
    for (const char* kind : {"iws", "rsc", "rpc", "caw", "rgb", "vis"})
    {
        const std::vector<uint8_t> bytes = Bytes(kind);
        EXPECT_TRUE(ReadAndWriteAgain(kind, bytes) == bytes) << kind;
        for (size_t length = 0; length < bytes.size(); ++length)
            ASSERT_TRUE(ReadAndWriteAgain(kind, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length)).empty()) << kind << " at " << length;
        // Any single byte changed must not crash (the sanitizers watch).
        for (size_t at = 0; at < bytes.size(); ++at)
        {
            std::vector<uint8_t> changed = bytes;
            changed[at] ^= 0xFF;
            ReadAndWriteAgain(kind, changed);
        }
    }
    for (const char* kind : {"iws", "rsc", "rpc", "caw"})
    {
        std::vector<uint8_t> magic = Bytes(kind), version = Bytes(kind);
        magic[0] ^= 1;
        version[4] += 1;
        EXPECT_TRUE(ReadAndWriteAgain(kind, magic).empty()) << kind;
        EXPECT_TRUE(ReadAndWriteAgain(kind, version).empty()) << kind;
    }
    // The engine's own two kinds: a count, then the records.
    const std::vector<uint8_t> mask = Bytes("ecm"), positions = Bytes("pos");
    EXPECT_EQ(mask.size(), 8 + data.chartMask.size() * 4);
    EXPECT_EQ(positions.size(), 4 + 16u);
}

// Offsets after the 16-byte header: the layouts in README.md.
TEST_F(RazeradovFiles, CountPastTheEnd_BadIndex_OrNaN_GiveNull)
{
    const size_t kPayload = 16;
    const uint32_t clusters = data.core.clusterCount;
    const size_t patches = data.workspace.patches.size();
    const float nan = std::nanf("");
    struct Case
    {
        const char* kind;
        const char* what;
        size_t offset;
        uint32_t value;
        bool isFloat;
    };
    const size_t firstPoint = kPayload + 24 + patches * 48 + 4;
    const size_t formFactors = kPayload + 32 + clusters * 4 + (clusters + 1) * 4;
    uint32_t nanBits;
    memcpy(&nanBits, &nan, 4);
    const Case cases[] = {
        {"iws", "patch count past the end", kPayload + 20, 0x7FFFFFF0u, false},
        {"iws", "point cluster out of range", firstPoint + 28, clusters, false},
        {"iws", "NaN corner", kPayload + 24, nanBits, true},
        {"rsc", "cluster count past the end", kPayload + 28, 0x40000000u, false},
        {"rsc", "form factor column out of range", formFactors + 4, clusters, false},
        {"rsc", "NaN form factor", formFactors + 8, nanBits, true},
        {"rpc", "probe count past the end", kPayload + 36, 0x01000000u, false},
        {"caw", "cluster count past the end", kPayload + 24, 0x10000000u, false},
        {"rgb", "width past the end", 0, 16384u, false},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = Bytes(c.kind);
        Poke(bytes, c.offset, c.value);
        EXPECT_TRUE(ReadAndWriteAgain(c.kind, bytes).empty()) << c.kind << ": " << c.what;
    }
    // Visibility: a block whose size disagrees with its count, or with a NaN weight.
    std::vector<uint8_t> vis = Bytes("vis");
    Poke<uint32_t>(vis, 8, clusters + 1);
    EXPECT_TRUE(ReadAndWriteAgain("vis", vis).empty());
    vis = Bytes("vis");
    Poke(vis, 12, nan);
    EXPECT_TRUE(ReadAndWriteAgain("vis", vis).empty());
}

// Blocks of the layer's reading, solving and releasing all go through the
// installed allocator and all come back.
TEST(GeoMemory, InstalledAllocator_SeesEveryBlockComeBack)
{
    struct Counting : Geo::AnsiAllocator
    {
        void* Allocate(size_t size, size_t alignment) override
        {
            ++allocations;
            return AnsiAllocator::Allocate(size, alignment);
        }
        void Free(void* block) override
        {
            ++frees;
            AnsiAllocator::Free(block);
        }
        std::atomic<int> allocations{0}, frees{0};
    } counting;
    Geo::SetMemoryAllocator(&counting);
    {
        SceneDescription scene = NewScene();
        AddInwardBox(scene, 1, 1, 1);
        SolverFixture solver(scene, 2);
        solver.Frames(1);
    }
    Geo::SetMemoryAllocator(nullptr);
    EXPECT_GT(counting.allocations.load(), 0);
    EXPECT_EQ(counting.allocations.load(), counting.frees.load());
}

// Two quads of two instances: albedo is the mean of a cluster's texels,
// emission its texels as RGBM of range 97 until its instance is made dynamic,
// then the instance's colour; the other instance keeps its texels.
TEST(RazeradovMaterials, AlbedoIsTheTexelMean_EmissionRGBMOrTheInstancesDynamicColour)
{
    SceneDescription scene = NewScene();
    scene.texelsPerUnit = 2;
    scene.quads.push_back(MakeQuad({0, 0, 0}, {0, 0, 0.5F}, {0.5F, 0, 0}));
    scene.quads.push_back(MakeQuad({1, 0, 0}, {1, 0, 0.5F}, {1.5F, 0, 0}));
    scene.quads[0].instance = {1, 1};
    scene.quads[1].instance = {2, 2};
    const SystemData data = Build(scene);
    const ClusterAlbedoWorkspaceMaterialData* albedoData = &data.albedoData;
    ASSERT_EQ(albedoData->clusterCount, 2u);
    const int32_t w = albedoData->textureWidth, h = albedoData->textureHeight;
    // Texels of cluster 0 and 1 (one each): albedo bytes and RGBM (a = 51: 97 / 5).
    std::vector<uint8_t> albedoTexels(static_cast<size_t>(w) * h * 4, 0), emissionTexels(albedoTexels.size(), 0);
    for (uint32_t c = 0; c < 2; ++c)
    {
        const size_t at = (static_cast<size_t>(albedoData->texels[2 * c + 1]) * w + albedoData->texels[2 * c]) * 4;
        const uint8_t albedo[4] = {51, 102, 255, 255}, glow[4] = {255, 0, 51, 51};
        memcpy(&albedoTexels[at], albedo, 4);
        memcpy(&emissionTexels[at], glow, 4);
    }
    alignas(16) uint8_t workspaceMemory[256], albedoMemory[256], emissiveMemory[256];
    ASSERT_LE(CalcDynamicMaterialWorkspaceSize(albedoData), sizeof(workspaceMemory));
    DynamicMaterialWorkspace* workspace = CreateDynamicMaterialWorkspace(workspaceMemory, sizeof(workspaceMemory), albedoData);
    AlbedoBuffer* albedo = CreateAlbedoBuffer(albedoMemory, sizeof(albedoMemory), &data.workspace);
    EmissiveBuffer* emissive = CreateEmissiveBuffer(emissiveMemory, sizeof(emissiveMemory), &data.workspace);
    const TextureSamplerParameters albedoTexture = {albedoTexels.data(), w, h, w * 4};
    const TextureSamplerParameters emissionTexture = {emissionTexels.data(), w, h, w * 4};
    ASSERT_TRUE(InitialiseAlbedoBufferFromTexture(workspace, albedoData, albedoTexture, 1, albedo));
    ASSERT_TRUE(InitialiseEmissiveBufferFromTexture(workspace, albedoData, emissionTexture, 97.0F, 1, emissive));
    EXPECT_NEAR(albedo->Values()[0].g, 0.4F, 1e-6F);
    EXPECT_NEAR(albedo->Values()[1].b, 1.0F, 1e-6F);
    EXPECT_NEAR(emissive->Values()[0].r, 97.0F * 0.2F, 1e-4F);
    EXPECT_NEAR(emissive->Values()[0].b, 97.0F * 0.2F * 0.2F, 1e-4F);

    std::vector<uint8_t> scratch(CalcMaterialGuidsLookupWorkspaceSize(albedoData));
    const Colour colour = {3, 2, 1, 1};
    EXPECT_FALSE(InitialiseMaterialEmissiveAsDynamic(workspace, albedoData, {9, 9}, Geo::GeoGuid::Invalid, Geo::GeoGuid::Invalid, scratch.data()));
    ASSERT_TRUE(InitialiseMaterialEmissiveAsDynamic(workspace, albedoData, {2, 2}, Geo::GeoGuid::Invalid, Geo::GeoGuid::Invalid, scratch.data()));
    ASSERT_TRUE(SetMaterialEmissiveColour(workspace, albedoData, {2, 2}, Geo::GeoGuid::Invalid, Geo::GeoGuid::Invalid, colour, scratch.data()));
    ASSERT_TRUE(InitialiseEmissiveBufferFromTexture(workspace, albedoData, emissionTexture, 97.0F, 1, emissive));
    EXPECT_EQ(emissive->Values()[1].r, 3.0F);
    EXPECT_EQ(emissive->Values()[1].b, 1.0F);
    EXPECT_NEAR(emissive->Values()[0].r, 97.0F * 0.2F, 1e-4F);
    // A texture of another size is refused, the buffer kept.
    const TextureSamplerParameters wrong = {albedoTexels.data(), w - 1, h, w * 4};
    EXPECT_FALSE(InitialiseAlbedoBufferFromTexture(workspace, albedoData, wrong, 1, albedo));
    EXPECT_NEAR(albedo->Values()[0].g, 0.4F, 1e-6F);
}

// Frames that do not wait for the solve, while the system and the probe set
// are removed and added again: publishing and solving overlap (TSan watches),
// and the last frames still publish inside the rectangle.
TEST(RazeradovUpdateManager, FramesOverlappingSolves_WithRemovalsAndAdditions_StayConsistent)
{
    SceneDescription scene = NewScene();
    scene.texelsPerUnit = 4;
    scene.sampleSide = 1;
    scene.occlusionSide = 1;
    scene.probeDirections = 16;
    AddInwardBox(scene, 1, 1, 1);
    scene.quads.pop_back();
    scene.quads[0].emission[1] = 1.0F;
    GIPrecompute::ProbeSetDescription probes;
    probes.guid = {6, 6};
    probes.positions = {0.5F, 0.5F, 0.5F, 1};
    scene.probeSets.push_back(probes);
    SolverFixture solver(scene, 3);
    solver.SetUniformEnvironment(1, 1, 1);
    const SystemData& data = solver.data();
    std::vector<float> probeOutput(12, 0.0F);
    for (int frame = 0; frame < 40; ++frame)
    {
        solver.manager->Update();
        if (frame % 10 == 5)
        {
            solver.manager->EnqueueRemoveProbeSet(probes.guid, 0);
            BaseProbeSet* set = solver.manager->AllocateProbeSet(&data.probeSets[0].core, false, nullptr, 4, probeOutput.data());
            ASSERT_TRUE(solver.manager->EnqueueAddProbeSet(set));
            solver.manager->EnqueueSetObjectParameter(probes.guid, BaseProbeSet::SetEmissiveEnvironment, SolverFixture::kEnvironment);
        }
        if (frame == 20)
        {
            solver.manager->EnqueueRemoveSystem(solver.guid(), 0);
            CpuSystem* system = solver.manager->AllocateSystem(&data.core, &data.workspace, solver.visibility, 1);
            ASSERT_TRUE(solver.manager->EnqueueAddSystem(system));
            solver.manager->EnqueueSetObjectParameter(solver.guid(), BaseSystem::SetEmissiveEnvironment, SolverFixture::kEnvironment);
            solver.SendMaterials();
        }
    }
    solver.Frames(2);
    for (const auto& texture : solver.allocator.textures)
        EXPECT_TRUE(texture->CanariesIntact());
    EXPECT_GT(probeOutput[0], 0.0F);
    EXPECT_GT(solver.allocator.textures[2]->updates, 0) << "the re-added system's irradiance was published";
}
