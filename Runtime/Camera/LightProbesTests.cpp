#include "Runtime/Camera/LightProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/LightProbeMeshes.h"

namespace
{
    // Each probe's SH is constant per channel: red = probe index + 1.
    SphericalHarmonicsL2 ProbeSH(int probe)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.sh[0] = (float)(probe + 1);
        sh.sh[9] = 10.0F * (float)(probe + 1);
        return sh;
    }

    // One inner tetrahedron (probes 0 to 3, the corner at the origin) and its
    // four outer cells.
    LightProbeMesh OneTetrahedron()
    {
        LightProbeMesh mesh;
        mesh.positions = { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 }, { 0, 0, 2 } };
        mesh.tetrahedra = { { 0, 1, 2, 3 } };
        for (int i = 0; i < 4; ++i)
            mesh.coefficients.push_back(ProbeSH(i));
        return mesh;
    }

    // Two inner tetrahedra sharing the face of probes 1, 2 and 3, in the plane
    // x + y + z = 1 (exact weights for dyadic points).
    LightProbeMesh TwoTetrahedra()
    {
        LightProbeMesh mesh;
        mesh.positions = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 1, 1 } };
        mesh.tetrahedra = { { 0, 1, 2, 3 }, { 4, 1, 2, 3 } };
        for (int i = 0; i < 5; ++i)
            mesh.coefficients.push_back(ProbeSH(i));
        return mesh;
    }

    class LightProbesTest : public ::testing::Test
    {
    protected:
        void SetUp() override { SceneTest::EnsureSceneInitialized(); }
        void TearDown() override
        {
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
            for (Object* object : m_Objects)
                DestroySingleObject(object);
        }
        LightProbes& Make(const LightProbeMesh& mesh)
        {
            LightProbes* probes = static_cast<LightProbes*>(Object::Produce(LightProbes::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            EXPECT_NE(nullptr, probes);
            probes->Reset();
            probes->SetName("Probes");
            m_Objects.push_back(probes);
            BuildLightProbes(mesh, *probes);
            return *probes;
        }
        // Scene lightmap settings holding the probes.
        LightmapSettings& InstallInScene(LightProbes& probes)
        {
            LightmapSettings* settings =
                static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            settings->Reset();
            m_Objects.push_back(settings);
            settings->SetLightProbesInstanceID(probes.GetInstanceID());
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, settings);
            return *settings;
        }

        std::vector<Object*> m_Objects;
    };

    struct Walk
    {
        int index;
        Vector4f weights;
        float t;
        int steps;
    };
    Walk WalkFrom(const LightProbes& probes, const Vector3f& p, int start)
    {
        Walk walk{ start, Vector4f(), 0.0F, -1 };
        probes.GetData().GetLightProbeInterpolationWeights(p, walk.index, walk.weights, walk.t, walk.steps);
        return walk;
    }
}

TEST_F(LightProbesTest, InsideATetrahedron_TheSHIsTheBarycentricMixOfItsFourProbes)
{
    LightProbes& probes = Make(OneTetrahedron());
    ASSERT_EQ(5, probes.GetData().GetNumTetrahedra()) << "one inner cell and four outer ones";
    int index = 3;
    Vector4f weights;
    float t;
    SphericalHarmonicsL2 sh;
    probes.GetInterpolatedLightProbe(Vector3f(0.5F, 0.25F, 0.25F), 0.0F, index, weights, t, sh);
    EXPECT_EQ(0, index);
    // The weights of probes 0 to 3 at (0.5, 0.25, 0.25) in the 2-unit corner.
    const float expected[4] = { 0.5F, 0.25F, 0.125F, 0.125F };
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], weights[i], 1e-6F) << i;
    const float red = 0.5F * 1 + 0.25F * 2 + 0.125F * 3 + 0.125F * 4;
    EXPECT_NEAR(red, sh.sh[0], 1e-5F);
    EXPECT_NEAR(10.0F * red, sh.sh[9], 1e-4F);
    EXPECT_EQ(0.0F, sh.sh[18]);
}

TEST_F(LightProbesTest, APointOnASharedFace_IsAcceptedByEitherCell)
{
    LightProbes& probes = Make(TwoTetrahedra());
    const Vector3f onFace(0.5F, 0.25F, 0.25F);
    for (int start : { 0, 1 })
    {
        const Walk walk = WalkFrom(probes, onFace, start);
        EXPECT_EQ(start, walk.index);
        EXPECT_EQ(0, walk.steps);
        EXPECT_EQ(0.0F, walk.weights.x) << "the vertex off the face weighs nothing";
        EXPECT_FLOAT_EQ(1.0F, walk.weights.x + walk.weights.y + walk.weights.z + walk.weights.w);
    }
}

TEST_F(LightProbesTest, OutsideTheHull_AnOuterCellMixesThreeProbes)
{
    LightProbes& probes = Make(OneTetrahedron());
    // In front of the hull triangle of probes 1, 2 and 3, the slanted face.
    const Vector3f outside(1.5F, 1.0F, 1.2F);
    int index = 0;
    Vector4f weights;
    float t;
    SphericalHarmonicsL2 sh;
    probes.GetInterpolatedLightProbe(outside, 0.0F, index, weights, t, sh);
    ASSERT_GE(index, 1) << "an outer cell";
    const Tetrahedron& cell = probes.GetData().m_Tetrahedralization.m_Tetrahedra[(size_t)index];
    EXPECT_LT(cell.indices[3], 0);
    EXPECT_GE(weights.x, 0.0F);
    EXPECT_GE(weights.y, 0.0F);
    EXPECT_GE(weights.z, 0.0F);
    EXPECT_EQ(0.0F, weights.w);
    EXPECT_NEAR(1.0F, weights.x + weights.y + weights.z, 1e-4F);
    EXPECT_TRUE(std::isfinite(t));
    float red = 0.0F;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(0, cell.indices[i]) << "probe 0 lies behind the triangle";
        red += weights[i] * (float)(cell.indices[i] + 1);
    }
    EXPECT_NEAR(red, sh.sh[0], 1e-4F) << "three probes contribute";
}

TEST_F(LightProbesTest, FromAnOuterCell_APointJustInsideStepsAcrossFace3)
{
    LightProbes& probes = Make(OneTetrahedron());
    const Vector3f inside(0.2F, 0.2F, 0.2F);
    for (int outer = 1; outer < 5; ++outer)
    {
        SCOPED_TRACE(outer);
        const Tetrahedron& cell = probes.GetData().m_Tetrahedralization.m_Tetrahedra[(size_t)outer];
        Vector4f weights;
        float t;
        probes.GetData().GetBarycentricCoordinatesForOuterCell(inside, cell, weights, t);
        EXPECT_EQ(Vector4f(0, 0, 0, -1), weights);
        EXPECT_LT(t, 0.0F);
        EXPECT_EQ(0, cell.neighbors[3]);
        const Walk walk = WalkFrom(probes, inside, outer);
        EXPECT_EQ(0, walk.index);
        EXPECT_EQ(1, walk.steps);
    }
}

TEST_F(LightProbesTest, TwoCellsPointingAtEachOther_StopAfterTheRevisitWithTheCurrentCellsWeights)
{
    LightProbes& probes = Make(TwoTetrahedra());
    // Cells 0 and 1 lead to each other across every face; a third cell
    // keeps the step limit out of the way.
    dynamic_array<Tetrahedron>& cells = probes.GetDataForWriting().m_Tetrahedralization.m_Tetrahedra;
    cells.resize_initialized(3);
    for (int face = 0; face < 4; ++face)
    {
        cells[0].neighbors[face] = 1;
        cells[1].neighbors[face] = 0;
    }
    cells[2] = cells[0];
    const Vector3f far(-5.0F, -4.0F, -3.0F);
    // Cell 0's own weight of its first probe there.
    const Tetrahedron& cell = cells[0];
    const Vector3f d = far - probes.GetData().m_Positions[(size_t)cell.indices[3]];
    const float cell0Weight = cell.matrix.Get(0, 0) * d.x + cell.matrix.Get(0, 1) * d.y + cell.matrix.Get(0, 2) * d.z;

    const Walk walk = WalkFrom(probes, far, 0);
    EXPECT_EQ(0, walk.index);
    EXPECT_EQ(2, walk.steps);
    EXPECT_FLOAT_EQ(cell0Weight, walk.weights.x);
    // From cell 2 (cell 0's copy): 2, 1, 0, 1 reaches the limit of three
    // steps first; the index is the last cell moved to, the weights the cell's before.
    const Walk limited = WalkFrom(probes, far, 2);
    EXPECT_EQ(3, limited.steps);
    EXPECT_EQ(1, limited.index);
    EXPECT_FLOAT_EQ(cell0Weight, limited.weights.x);
}

TEST_F(LightProbesTest, ACachedIndexOutOfRange_StartsAtZero)
{
    LightProbes& probes = Make(TwoTetrahedra());
    const Vector3f inSecond(0.5F, 0.5F, 0.5F);
    const int cells = probes.GetData().GetNumTetrahedra();
    for (int start : { -5, cells, 99 })
    {
        SCOPED_TRACE(start);
        const Walk walk = WalkFrom(probes, inSecond, start);
        EXPECT_EQ(1, walk.index);
        EXPECT_EQ(1, walk.steps) << "from cell 0 across the shared face";
    }
    EXPECT_EQ(0, WalkFrom(probes, inSecond, 1).steps);

    // No tetrahedra: index -1, zero SH.
    LightProbes& empty = Make(LightProbeMesh());
    int index = 4;
    Vector4f weights(1, 1, 1, 1);
    float t;
    SphericalHarmonicsL2 sh = ProbeSH(3);
    empty.GetInterpolatedLightProbe(inSecond, 1.0F, index, weights, t, sh);
    EXPECT_EQ(-1, index);
    EXPECT_EQ(Vector4f(0, 0, 0, 0), weights);
    EXPECT_EQ(0.0F, sh.sh[0]);
}

TEST_F(LightProbesTest, RealtimeCoefficients_AttachOnlyAtTheProbeCount_AndAddTheirWeight)
{
    LightProbes& probes = Make(OneTetrahedron());
    dynamic_array<SphericalHarmonicsL1> wrong(kMemTempAlloc);
    wrong.resize_initialized(3);
    probes.SetRealtimeCoefficients(&wrong);
    EXPECT_EQ(nullptr, probes.GetRealtimeCoefficients());

    dynamic_array<SphericalHarmonicsL1> right(kMemTempAlloc);
    right.resize_initialized(4);
    for (SphericalHarmonicsL1& l1 : right)
        for (float& value : l1.sh)
            value = 0.0F;
    right[2].sh[0] = 8.0F;
    probes.SetRealtimeCoefficients(&right);
    EXPECT_EQ(&right, probes.GetRealtimeCoefficients());
    SphericalHarmonicsL2 sh;
    EXPECT_TRUE(probes.GetCombinedProbe(2, 0.5F, sh));
    SphericalHarmonicsL2 expected = ProbeSH(2);
    SphericalHarmonicsL2 added;
    added.SetZero();
    added.AddWeighted(right[2], 0.5F);
    expected += added;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_FLOAT_EQ(expected.sh[i], sh.sh[i]) << i;
    EXPECT_TRUE(probes.GetCombinedProbe(9, 1.0F, sh)) << "past the probes";
    EXPECT_EQ(0.0F, sh.sh[0]);

    probes.SetRealtimeCoefficients(&wrong);
    EXPECT_EQ(&right, probes.GetRealtimeCoefficients()) << "a wrong length changes nothing";
    probes.SetRealtimeCoefficients(nullptr);
    EXPECT_EQ(nullptr, probes.GetRealtimeCoefficients());
}

TEST_F(LightProbesTest, PendingProbeSets_AreSortedByHash_AndAnUnknownHashHasNoOffset)
{
    LightProbes& probes = Make(OneTetrahedron());
    for (uint64_t key : { 9u, 2u, 5u })
    {
        ProbeSetIndex set;
        set.m_Hash = Hash128(key, 0);
        set.m_Offset = (int32_t)key * 10;
        probes.GetDataForWriting().m_ProbeSets.push_back(set);
    }
    probes.ApplyFromSceneLoad();
    const LightProbes::PendingProbeSets& pending = probes.GetPendingData();
    ASSERT_EQ(3u, pending.size());
    EXPECT_EQ(Hash128(2, 0), pending.begin()->first);
    EXPECT_EQ(50, LightProbes::GetPendingCoefficientsOffset(pending, Hash128(5, 0)));
    EXPECT_EQ(-1, LightProbes::GetPendingCoefficientsOffset(pending, Hash128(7, 0)));
}

TEST_F(LightProbesTest, RendererUsage_DecidesProbesAndWhichProbe)
{
    const struct Case
    {
        int usage;
        uint16_t staticIndex, realtimeIndex;
        bool tetrahedra, baked, expected;
    } kCases[] = {
        { 1, 0xFFFF, 0xFFFF, true, true, true },
        { 1, 0xFFFE, 0xFFFF, true, false, true },
        { 1, 0xFFFF, 0xFFFF, false, true, false },
        { 1, 0xFFFF, 3, true, true, false },  // a realtime lightmap
        { 1, 0, 0xFFFF, true, true, false },  // a baked lightmap
        { 2, 0xFFFF, 0xFFFF, false, true, true },
        { 2, 0xFFFF, 0xFFFF, true, false, false },
        { 0, 0xFFFF, 0xFFFF, true, true, false },
    };
    for (const Case& c : kCases)
    {
        CountingRenderer renderer;
        renderer.m_LightProbeUsage = c.usage;
        renderer.m_LightmapIndices.staticIndex = c.staticIndex;
        renderer.m_LightmapIndices.realtimeIndex = c.realtimeIndex;
        EXPECT_EQ(c.expected, IsUsingLightProbesForRendering(renderer, c.tetrahedra, c.baked))
            << "usage " << c.usage << " lightmaps " << c.staticIndex << "/" << c.realtimeIndex;
    }

    LightProbes& probes = Make(OneTetrahedron());
    LightmapSettings& settings = InstallInScene(probes);
    EXPECT_TRUE(settings.AreLightProbesBaked());
    EXPECT_TRUE(settings.HasLightProbeTetrahedra());
    EXPECT_EQ(&probes, GetLightProbes());
    const AABB bounds(Vector3f(0.5F, 0.25F, 0.25F), Vector3f(0.1F, 0.1F, 0.1F));
    VisibleNode node;
    CountingRenderer renderer;
    node.renderer = &renderer;
    node.worldAABB = bounds;
    SphericalHarmonicsL2 ambient = ProbeSH(40);
    SphericalHarmonicsL2 sh;

    renderer.m_LightProbeUsage = 2;
    renderer.m_LightProbeIndex = 3;
    GetAmbientAndLightProbeSHConstants(node, ambient, true, sh);
    EXPECT_EQ(4.0F, sh.sh[0]) << "usage 2: the fixed probe 3, no ambient";

    renderer.m_LightProbeUsage = 1;
    renderer.m_LightProbeIndex = -1;
    GetAmbientAndLightProbeSHConstants(node, ambient, true, sh);
    EXPECT_NEAR(0.5F * 1 + 0.25F * 2 + 0.125F * 3 + 0.125F * 4, sh.sh[0], 1e-5F) << "usage 1: interpolated at the bounds centre";
    EXPECT_EQ(0, renderer.m_LightProbeIndex) << "the cell is cached in the renderer";

    GetAmbientAndLightProbeSHConstants(node, ambient, false, sh);
    EXPECT_EQ(41.0F, sh.sh[0]) << "not using probes: the ambient";
    renderer.m_LightProbeUsage = 0;
    EXPECT_FALSE(GetLightProbeCoefficients(renderer, bounds, sh));
}

TEST_F(LightProbesTest, TheAsset_RoundTripsThroughBothReadersAndByteSwapped)
{
    LightProbes& written = Make(OneTetrahedron());
    ProbeSetIndex set;
    set.m_Hash = Hash128(0x1122334455667788ull, 0x99);
    set.m_Offset = 1;
    set.m_Size = 3;
    written.GetDataForWriting().m_ProbeSets.push_back(set);
    written.GetDataForWriting().m_NonTetrahedralizedProbeSetIndexMap.push_unsorted(Hash128(7, 8), 5);

    ObjectFields<LightProbes> fields{ written };
    TypeTree tree;
    GenerateTypeTreeOf(fields, tree);
    // The stored names of the cells' fields and of the coefficients.
    std::vector<std::string> names;
    std::vector<TypeTreeIterator> stack = { tree.Root() };
    while (!stack.empty())
    {
        TypeTreeIterator node = stack.back();
        stack.pop_back();
        names.push_back(node.Name().m_Str);
        for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
            stack.push_back(child);
    }
    for (const char* name : { "m_Data", "m_Tetrahedralization", "m_Tetrahedra", "indices[0]", "indices[3]", "neighbors[0]", "neighbors[3]",
                              "matrix", "e00", "e23", "m_HullRays", "m_ProbeSets", "m_Hash", "m_Offset", "m_Size", "m_Positions",
                              "m_NonTetrahedralizedProbeSetIndexMap", "m_BakedCoefficients", "sh[ 0]", "sh[26]" })
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), std::string(name))) << name;

    const std::vector<uint8_t> bytes = WriteToBytes(fields);
    auto expectEqual = [&](const LightProbes& read, const char* how) {
        SCOPED_TRACE(how);
        const LightProbes::LightProbeData& a = written.GetData();
        const LightProbes::LightProbeData& b = read.GetData();
        ASSERT_EQ(a.GetNumTetrahedra(), b.GetNumTetrahedra());
        for (int i = 0; i < a.GetNumTetrahedra(); ++i)
        {
            const Tetrahedron& x = a.m_Tetrahedralization.m_Tetrahedra[(size_t)i];
            const Tetrahedron& y = b.m_Tetrahedralization.m_Tetrahedra[(size_t)i];
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_EQ(x.indices[k], y.indices[k]);
                EXPECT_EQ(x.neighbors[k], y.neighbors[k]);
            }
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    EXPECT_EQ(x.matrix.Get(row, column), y.matrix.Get(row, column));
        }
        ASSERT_EQ(a.m_Tetrahedralization.m_HullRays.size(), b.m_Tetrahedralization.m_HullRays.size());
        EXPECT_EQ(a.m_Tetrahedralization.m_HullRays[2], b.m_Tetrahedralization.m_HullRays[2]);
        ASSERT_EQ(1u, b.m_ProbeSets.size());
        EXPECT_EQ(set.m_Hash, b.m_ProbeSets[0].m_Hash);
        EXPECT_EQ(3, b.m_ProbeSets[0].m_Size);
        EXPECT_EQ(a.m_Positions[3], b.m_Positions[3]);
        ASSERT_EQ(1u, b.m_NonTetrahedralizedProbeSetIndexMap.size());
        EXPECT_EQ(5, b.m_NonTetrahedralizedProbeSetIndexMap.begin()->second);
        ASSERT_EQ(4u, read.GetBakedCoefficients().size());
        EXPECT_EQ(30.0F, read.GetBakedCoefficients()[2].sh[9]);
    };
    {
        LightProbes& read = Make(LightProbeMesh());
        ObjectFields<LightProbes> readFields{ read };
        EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, readFields));
        expectEqual(read, "streamed");
    }
    {
        LightProbes& read = Make(LightProbeMesh());
        ObjectFields<LightProbes> readFields{ read };
        SafeReadFromBytes(bytes, tree, readFields);
        expectEqual(read, "by type tree");
    }
    {
        LightProbes& read = Make(LightProbeMesh());
        ObjectFields<LightProbes> readFields{ read };
        const std::vector<uint8_t> swapped = WriteInByteOrder<true>(fields);
        EXPECT_EQ(swapped.size(), ReadFromBytes<true>(swapped, readFields));
        expectEqual(read, "byte-swapped");
    }
}

TEST_F(LightProbesTest, ATetrahedralizationNamingMissingProbesOrCells_IsRefusedAtLoad)
{
    const struct Case
    {
        const char* what;
        int cell, field, value;  // field 0-3: indices, 4-7: neighbours
    } kCases[] = {
        { "neighbour 99", 0, 5, 99 },
        { "neighbour -3", 2, 4, -3 },
        { "index -3 among the first three", 0, 1, -3 },
        { "index past the probes", 3, 2, 4 },
        { "fourth index past the probes", 0, 3, 7 },
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        LightProbes& written = Make(OneTetrahedron());
        Tetrahedron& cell = written.GetDataForWriting().m_Tetrahedralization.m_Tetrahedra[(size_t)c.cell];
        (c.field < 4 ? cell.indices[c.field] : cell.neighbors[c.field - 4]) = c.value;
        ObjectFields<LightProbes> fields{ written };
        const std::vector<uint8_t> bytes = WriteToBytes(fields);

        LightProbes& read = Make(LightProbeMesh());
        ObjectFields<LightProbes> readFields{ read };
        LogCapture log;
        ReadFromBytes<false>(bytes, readFields);
        EXPECT_TRUE(log.Contains("Light probes 'Probes'")) << log.Text();
        EXPECT_EQ(0, read.GetData().GetNumTetrahedra());
        EXPECT_EQ(4, read.GetData().GetNumProbes()) << "the probes stay";
        int index = 0;
        Vector4f weights;
        float t;
        SphericalHarmonicsL2 sh;
        read.GetInterpolatedLightProbe(Vector3f(0.5F, 0.5F, 0.5F), 0.0F, index, weights, t, sh);
        EXPECT_EQ(-1, index);
    }

    // A valid asset reads without a message.
    LightProbes& good = Make(OneTetrahedron());
    ObjectFields<LightProbes> fields{ good };
    LightProbes& read = Make(LightProbeMesh());
    ObjectFields<LightProbes> readFields{ read };
    LogCapture log;
    ReadFromBytes<false>(WriteToBytes(fields), readFields);
    EXPECT_EQ("", log.Text());
    EXPECT_EQ(5, read.GetData().GetNumTetrahedra());
}

TEST_F(LightProbesTest, ANeighbourOutOfRangeDuringTheWalk_EndsItInTheCurrentCell)
{
    // Built in code, so not checked by a read: the walk itself stops.
    LightProbes& probes = Make(OneTetrahedron());
    Tetrahedron& inner = probes.GetDataForWriting().m_Tetrahedralization.m_Tetrahedra[0];
    for (int& neighbor : inner.neighbors)
        neighbor = 1000;
    const Walk walk = WalkFrom(probes, Vector3f(5.0F, 5.0F, 5.0F), 0);
    EXPECT_EQ(0, walk.index);
    EXPECT_EQ(0, walk.steps);
}

TEST(LightProbeCells, ACubicWithATripleRoot_AndADegenerateTriangle_GiveFiniteWeights)
{
    // An outer cell whose three probes coincide and whose cubic is (t - 1)^3:
    // the triangle has no area and the cubic's Cardano term is 0 / 0.
    LightProbes::LightProbeData data;
    data.m_Positions.push_back(Vector3f(1, 0, 0));
    data.m_Tetrahedralization.m_HullRays.push_back(Vector3f(1, 0, 0));
    Tetrahedron cell;
    cell.indices[0] = cell.indices[1] = cell.indices[2] = 0;
    cell.indices[3] = -1;
    const float coefficients[3] = { -3.0F, 3.0F, -1.0F };
    for (int row = 0; row < 3; ++row)
        cell.matrix.Get(row, 3) = coefficients[row];
    Vector4f weights;
    float t = -7.0F;
    data.GetBarycentricCoordinatesForOuterCell(Vector3f(4, 0, 0), cell, weights, t);
    EXPECT_FLOAT_EQ(1.0F, t);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(1.0F / 3.0F, weights[i]) << "a triangle without area weighs its corners the same";
    EXPECT_EQ(0.0F, weights.w);

    // Parallel rays make the polynomial linear: the quadratic form's a = 0.
    cell.indices[3] = -2;
    const float linear[3] = { 0.0F, 2.0F, -3.0F };
    for (int row = 0; row < 3; ++row)
        cell.matrix.Get(row, 3) = linear[row];
    data.GetBarycentricCoordinatesForOuterCell(Vector3f(4, 0, 0), cell, weights, t);
    EXPECT_FLOAT_EQ(1.5F, t);
}
