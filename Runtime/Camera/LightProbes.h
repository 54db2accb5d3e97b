#pragma once
// The light probes asset (class 258): points at which the lighting was baked
// as second-order spherical harmonics, with a tetrahedralization of them. A
// renderer on light probes is lit by the SH interpolated at its position in
// the tetrahedron that holds it, found by a walk from the renderer's cached
// tetrahedron; outside the probes' hull, outer cells extend the hull
// triangles to infinity along per-probe hull rays. The realtime GI runtime
// may attach first-order coefficients per probe on top of the baked ones.
//
// The stored indices and neighbours are checked when the asset is read: a
// tetrahedralization naming a probe or a cell that does not exist is refused
// (logged) and the asset keeps its probes without tetrahedra.
//
// Threads: loaded on the loading thread; read by the render loops and the
// per-object light culling jobs; the realtime coefficients are attached and
// detached on the main thread outside rendering.

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/vector_map.h"
#include "Runtime/Math/Matrix3x4.h"
#include "Runtime/Math/SphericalHarmonics.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/Hash128.h"

class AABB;
class BaseRenderer;
struct VisibleNode;

// One cell of the tetrahedralization.
struct Tetrahedron
{
    // Probe indices; the fourth is negative for an outer cell: -1 solved with
    // a cubic, any other negative value with a quadratic.
    int32_t indices[4] = { 0, 0, 0, 0 };
    // The cell across the face opposite each vertex, or -1.
    int32_t neighbors[4] = { -1, -1, -1, -1 };
    // Inner cell: the left 3 x 3 block maps p - P3 to the first three
    // weights. Outer cell: each row with its fourth column gives one
    // coefficient of the polynomial in the cell's parameter t.
    Matrix3x4f matrix;

    DECLARE_SERIALIZE(Tetrahedron)
};

// A range of probes of one probe set.
struct ProbeSetIndex
{
    Hash128 m_Hash;
    int32_t m_Offset = 0;
    int32_t m_Size = 0;

    DECLARE_SERIALIZE(ProbeSetIndex)
};

// The cells and the hull rays (one per probe, used by outer cells).
struct ProbeSetTetrahedralization
{
    dynamic_array<Tetrahedron> m_Tetrahedra;
    dynamic_array<Vector3f> m_HullRays;

    DECLARE_SERIALIZE(ProbeSetTetrahedralization)
};

class LightProbes : public NamedObject
{
public:
    typedef vector_map<Hash128, ProbeSetIndex> PendingProbeSets;

    struct LightProbeData
    {
        ProbeSetTetrahedralization m_Tetrahedralization;
        dynamic_array<ProbeSetIndex> m_ProbeSets;
        dynamic_array<Vector3f> m_Positions;
        vector_map<Hash128, int32_t> m_NonTetrahedralizedProbeSetIndexMap;

        int GetNumProbes() const { return (int)m_Positions.size(); }
        int GetNumTetrahedra() const { return (int)m_Tetrahedralization.m_Tetrahedra.size(); }

        // The walk from the cached cell (reset to 0 when outside the range)
        // towards the cell holding p; see LightProbes.cpp.
        void GetLightProbeInterpolationWeights(const Vector3f& p, int& tetrahedronIndex, Vector4f& weights, float& t, int& steps) const;
        // The weights of p in an outer cell: (0, 0, 0, -1) when p lies on the
        // inner side of the cell's hull triangle.
        void GetBarycentricCoordinatesForOuterCell(const Vector3f& p, const Tetrahedron& cell, Vector4f& weights, float& t) const;
        // Every index names a probe (the fourth may be negative) and every
        // neighbour a cell or -1; outer cells need a hull ray per probe.
        bool IsTetrahedralizationValid() const;

        DECLARE_SERIALIZE(LightProbeData)
    };

    LightProbes(MemLabelIdentifier label, ObjectCreationMode mode);
    ~LightProbes() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 258; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    void AwakeFromLoad(AwakeFromLoadMode) override {}

    DECLARE_OBJECT_SERIALIZE()

    const LightProbeData& GetData() const { return m_Data; }
    // For code that builds an asset (the data writer, tests); the caller
    // keeps the tetrahedralization valid.
    LightProbeData& GetDataForWriting() { return m_Data; }
    const dynamic_array<SphericalHarmonicsL2>& GetBakedCoefficients() const { return m_BakedCoefficients; }
    void SetBakedCoefficients(const SphericalHarmonicsL2* coefficients, size_t count);

    // The SH at a position, interpolated from the cached tetrahedron on;
    // zero with index -1 when there are no tetrahedra or probes.
    void GetInterpolatedLightProbe(const Vector3f& position, float realtimeWeight, int& tetrahedronIndex, Vector4f& weights, float& t,
                                   SphericalHarmonicsL2& out) const;
    // The baked coefficients of a probe (zero past them) plus its realtime
    // first-order coefficients times the weight when attached.
    bool GetCombinedProbe(int probeIndex, float realtimeWeight, SphericalHarmonicsL2& out) const;
    // Adds weight i times the combined probe of vertex i (three vertices for
    // an outer cell).
    void InterpolateLightProbeCoefficients(int tetrahedronIndex, const Vector4f& weights, float realtimeWeight, SphericalHarmonicsL2& out) const;

    // Attached only when the array has one entry per probe; null detaches.
    void SetRealtimeCoefficients(const dynamic_array<SphericalHarmonicsL1>* coefficients);
    const dynamic_array<SphericalHarmonicsL1>* GetRealtimeCoefficients() const { return m_RealtimeCoefficients; }

    // The realtime GI runtime's probe-set bookkeeping.
    void ApplyFromSceneLoad() { SetPendingData(m_Data.m_ProbeSets); }
    void SetPendingData(const dynamic_array<ProbeSetIndex>& probeSets);
    const PendingProbeSets& GetPendingData() const { return m_PendingProbeSets; }
    static int GetPendingCoefficientsOffset(const PendingProbeSets& pending, const Hash128& hash);

private:
    // After a read: refuses a tetrahedralization that names missing probes or cells.
    void CheckLoadedTetrahedralization();

    LightProbeData m_Data;
    dynamic_array<SphericalHarmonicsL2> m_BakedCoefficients;
    PendingProbeSets m_PendingProbeSets;
    const dynamic_array<SphericalHarmonicsL1>* m_RealtimeCoefficients = nullptr;
};

// The light probes of the loaded scenes: null without lightmap settings or probes.
LightProbes* GetLightProbes();

// Whether a renderer is lit by probes: usage 1 with tetrahedra or usage 2
// with baked probes, and neither a baked nor a realtime lightmap.
bool IsUsingLightProbesForRendering(const BaseRenderer& renderer, bool probesHaveTetrahedra, bool probesBaked);
// A renderer's probe SH: usage 2 its fixed probe; usage 1 interpolated at its
// probe anchor (else the bounds centre), updating its cached tetrahedron;
// false for other usages or without probes.
bool GetLightProbeCoefficients(const BaseRenderer& renderer, const AABB& worldBounds, SphericalHarmonicsL2& out);
// The probe SH of a visible node when useProbes is set and it has some, else
// a copy of the ambient SH.
void GetAmbientAndLightProbeSHConstants(const VisibleNode& node, const SphericalHarmonicsL2& ambientProbe, bool useProbes,
                                        SphericalHarmonicsL2& out);

void RegisterClass_LightProbes();

template<class TransferFunction>
void Tetrahedron::Transfer(TransferFunction& transfer)
{
    static const char* const kIndexNames[4] = { "indices[0]", "indices[1]", "indices[2]", "indices[3]" };
    static const char* const kNeighborNames[4] = { "neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]" };
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], kIndexNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], kNeighborNames[i]);
    transfer.Transfer(matrix, "matrix");
}

template<class TransferFunction>
void ProbeSetIndex::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Hash, "m_Hash");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Size, "m_Size");
}

template<class TransferFunction>
void ProbeSetTetrahedralization::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Tetrahedra, "m_Tetrahedra");
    transfer.Transfer(m_HullRays, "m_HullRays");
}

template<class TransferFunction>
void LightProbes::LightProbeData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Tetrahedralization, "m_Tetrahedralization");
    transfer.Transfer(m_ProbeSets, "m_ProbeSets");
    transfer.Transfer(m_Positions, "m_Positions");
    transfer.Transfer(m_NonTetrahedralizedProbeSetIndexMap, "m_NonTetrahedralizedProbeSetIndexMap");
}

template<class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BakedCoefficients, "m_BakedCoefficients");
    if (transfer.IsReading())
        CheckLoadedTetrahedralization();
}
