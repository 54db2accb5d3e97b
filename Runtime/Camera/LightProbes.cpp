#include "Runtime/Camera/LightProbes.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    enum
    {
        kFirstReservedLightmapIndex = 0xFFFE,
        kLightProbeUsageInterpolate = 1,
        kLightProbeUsageFixedProbe = 2,
    };

    // The real root of t^3 + a t^2 + b t + c (the largest of three), in double precision.
    double SolveCubic(double a, double b, double c)
    {
        const double B = a / 3.0;
        const double C = b / 3.0 - B * B;
        const double D = C * C * C;
        const double E = B * B * B - B * b / 2.0 + c / 2.0;
        if (D + E * E >= 0.0)
        {
            const double root = std::sqrt(D + E * E);
            const double u = std::cbrt(root - E);
            // u = 0 means C = 0: the root is the cube root of the other term.
            if (u == 0.0)
                return std::cbrt(-E - root) - B;
            return u - B - C / u;
        }
        const double s = std::sqrt(-D);
        // Rounding can put the cosine just outside [-1, 1].
        const double theta = std::acos(std::min(std::max(-E / s, -1.0), 1.0));
        const double r = std::cbrt(s);
        return (r - C / r) * std::cos(theta / 3.0) - B;
    }

    // out = the sum of weight i times probe i over the cell's vertices, in the
    // order the single adds would give, in one pass over the 27 floats: no
    // zeroing pass and no call per probe.
    template<int Vertices>
    void WeightedSum(const SphericalHarmonicsL2* const (&probes)[4], const Vector4f& weights, SphericalHarmonicsL2& out)
    {
        const float* a = probes[0]->sh;
        const float* b = probes[1]->sh;
        const float* c = probes[2]->sh;
        const float* d = probes[Vertices - 1]->sh;
        const float w0 = weights.x, w1 = weights.y, w2 = weights.z, w3 = weights.w;
        for (int k = 0; k < SphericalHarmonicsL2::kFloatCount; ++k)
        {
            const float sum = a[k] * w0 + b[k] * w1 + c[k] * w2;
            out.sh[k] = Vertices == 4 ? sum + d[k] * w3 : sum;
        }
    }

    // The root of a t^2 + b t + c that the outer cells use.
    float SolveQuadratic(float a, float b, float c)
    {
        if (std::fabs(a) < 0.00001F)
            return std::fabs(b) > 0.00001F ? -c / b : 0.0F;
        const float delta = b * b - 4.0F * a * c;
        if (delta < 0.0F)
            return 0.0F;
        return (std::sqrt(delta) - b) / (2.0F * a);
    }
}

// ---- the walk

void LightProbes::LightProbeData::GetBarycentricCoordinatesForOuterCell(const Vector3f& p, const Tetrahedron& cell, Vector4f& weights,
                                                                         float& t) const
{
    const Vector3f& p0 = m_Positions[cell.indices[0]];
    const Vector3f& p1 = m_Positions[cell.indices[1]];
    const Vector3f& p2 = m_Positions[cell.indices[2]];
    t = Dot(p - p0, Cross(p2 - p0, p1 - p0));
    if (t < 0.0F)
    {
        weights = Vector4f(0.0F, 0.0F, 0.0F, -1.0F);
        return;
    }
    const Matrix3x4f& m = cell.matrix;
    float coefficients[3];
    for (int row = 0; row < 3; ++row)
        coefficients[row] = m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3);
    if (cell.indices[3] == -1)
        t = (float)SolveCubic(coefficients[0], coefficients[1], coefficients[2]);
    else
        t = SolveQuadratic(coefficients[0], coefficients[1], coefficients[2]);
    const dynamic_array<Vector3f>& rays = m_Tetrahedralization.m_HullRays;
    const Vector3f triangle[3] = { p0 + rays[cell.indices[0]] * t, p1 + rays[cell.indices[1]] * t, p2 + rays[cell.indices[2]] * t };
    const Vector3f w = LightProbeUtils::BarycentricCoordinates3DTriangle(triangle, p);
    weights = Vector4f(w.x, w.y, w.z, 0.0F);
}

void LightProbes::LightProbeData::GetLightProbeInterpolationWeights(const Vector3f& p, int& tetrahedronIndex, Vector4f& weights, float& t,
                                                                     int& steps) const
{
    // Locals throughout: the outputs are written once, at the end.
    const Tetrahedron* cells = m_Tetrahedralization.m_Tetrahedra.data();
    const Vector3f* positions = m_Positions.data();
    const int count = (int)m_Tetrahedralization.m_Tetrahedra.size();
    int index = tetrahedronIndex >= 0 && tetrahedronIndex < count ? tetrahedronIndex : 0;
    int previous = -1, beforePrevious = -1, step = 0;
    Vector4f w;
    float cellT = 0.0F;
    while (step < count)
    {
        const Tetrahedron& cell = cells[index];
        if (cell.indices[3] >= 0)
        {
            const Vector3f d = p - positions[cell.indices[3]];
            const Matrix3x4f& m = cell.matrix;
            w.x = m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
            w.y = m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
            w.z = m.Get(2, 0) * d.x + m.Get(2, 1) * d.y + m.Get(2, 2) * d.z;
            w.w = 1.0F - w.x - w.y - w.z;
            cellT = 0.0F;
        }
        else
            GetBarycentricCoordinatesForOuterCell(p, cell, w, cellT);

        if (w.x >= 0.0F && w.y >= 0.0F && w.z >= 0.0F && w.w >= 0.0F)
            break;
        // Back where it was two steps ago: the walk would oscillate.
        if (index == beforePrevious)
            break;
        int face;
        if (w.x < w.y && w.x < w.z && w.x < w.w)
            face = 0;
        else if (w.y < w.z && w.y < w.w)
            face = 1;
        else if (w.z < w.w)
            face = 2;
        else
            face = 3;
        const int next = cell.neighbors[face];
        // A face without a cell beyond it: this cell is the nearest there is.
        if (next < 0 || next >= count)
            break;
        beforePrevious = previous;
        previous = index;
        index = next;
        ++step;
    }
    tetrahedronIndex = index;
    weights = w;
    t = cellT;
    steps = step;
}

bool LightProbes::LightProbeData::IsTetrahedralizationValid() const
{
    const int probes = GetNumProbes();
    const int cells = GetNumTetrahedra();
    const bool hullRaysForEveryProbe = (int)m_Tetrahedralization.m_HullRays.size() >= probes;
    for (const Tetrahedron& cell : m_Tetrahedralization.m_Tetrahedra)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (cell.indices[i] < 0 || cell.indices[i] >= probes)
                return false;
        }
        if (cell.indices[3] >= probes || (cell.indices[3] < 0 && !hullRaysForEveryProbe))
            return false;
        for (int neighbor : cell.neighbors)
        {
            if (neighbor < -1 || neighbor >= cells)
                return false;
        }
    }
    return true;
}

// ---- the asset

LightProbes::LightProbes(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

LightProbes::~LightProbes() {}

Object* LightProbes::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<LightProbes>(label, mode); }

void LightProbes::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "LightProbes", (int)sizeof(LightProbes), &LightProbes::PRODUCE,
                          false, false);
}

IMPLEMENT_OBJECT_SERIALIZE(LightProbes)

void RegisterClass_LightProbes()
{
    RegisterInitializeClassCallback(LightProbes::GetClassIDStatic(), &LightProbes::RegisterClass, nullptr, nullptr, nullptr);
}

void LightProbes::CheckLoadedTetrahedralization()
{
    if (m_Data.IsTetrahedralizationValid())
        return;
    ErrorString(Format("Light probes '%s': the tetrahedralization names probes or cells that do not exist; the probes are used without it",
                       GetName())
                    .c_str());
    m_Data.m_Tetrahedralization.m_Tetrahedra.clear();
    m_Data.m_Tetrahedralization.m_HullRays.clear();
}

void LightProbes::SetBakedCoefficients(const SphericalHarmonicsL2* coefficients, size_t count)
{
    m_BakedCoefficients.assign(coefficients, coefficients + count);
}

bool LightProbes::GetCombinedProbe(int probeIndex, float realtimeWeight, SphericalHarmonicsL2& out) const
{
    if (probeIndex >= 0 && (size_t)probeIndex < m_BakedCoefficients.size())
        out = m_BakedCoefficients[(size_t)probeIndex];
    else
        out.SetZero();
    if (m_RealtimeCoefficients != nullptr && probeIndex >= 0 && (size_t)probeIndex < m_RealtimeCoefficients->size())
        out.AddWeighted((*m_RealtimeCoefficients)[(size_t)probeIndex], realtimeWeight);
    return true;
}

void LightProbes::InterpolateLightProbeCoefficients(int tetrahedronIndex, const Vector4f& weights, float realtimeWeight,
                                                    SphericalHarmonicsL2& out) const
{
    const Tetrahedron& cell = m_Data.m_Tetrahedralization.m_Tetrahedra[(size_t)tetrahedronIndex];
    const int vertices = cell.indices[3] >= 0 ? 4 : 3;
    const size_t bakedCount = m_BakedCoefficients.size();
    for (int i = 0; i < vertices; ++i)
    {
        const int probe = cell.indices[i];
        // The baked coefficients are summed in place; the combined probe only
        // with realtime coefficients or past the baked ones.
        if (m_RealtimeCoefficients == nullptr && (size_t)probe < bakedCount)
            out.AddWeighted(m_BakedCoefficients[(size_t)probe], weights[i]);
        else
        {
            SphericalHarmonicsL2 combined;
            GetCombinedProbe(probe, realtimeWeight, combined);
            out.AddWeighted(combined, weights[i]);
        }
    }
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, float realtimeWeight, int& tetrahedronIndex, Vector4f& weights,
                                            float& t, SphericalHarmonicsL2& out) const
{
    t = 0.0F;
    if (m_Data.GetNumTetrahedra() == 0 || m_Data.GetNumProbes() == 0)
    {
        out.SetZero();
        tetrahedronIndex = -1;
        weights = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        return;
    }
    int steps = 0;
    m_Data.GetLightProbeInterpolationWeights(position, tetrahedronIndex, weights, t, steps);
    if (tetrahedronIndex < 0 || tetrahedronIndex >= m_Data.GetNumTetrahedra())
    {
        out.SetZero();
        return;
    }
    // The common case, baked probes only, summed straight into out.
    const Tetrahedron& cell = m_Data.m_Tetrahedralization.m_Tetrahedra[(size_t)tetrahedronIndex];
    const bool inner = cell.indices[3] >= 0;
    const size_t bakedCount = m_BakedCoefficients.size();
    const int* indices = cell.indices;
    if (m_RealtimeCoefficients == nullptr && (size_t)indices[0] < bakedCount && (size_t)indices[1] < bakedCount &&
        (size_t)indices[2] < bakedCount && (!inner || (size_t)indices[3] < bakedCount))
    {
        const SphericalHarmonicsL2* baked = m_BakedCoefficients.data();
        const SphericalHarmonicsL2* const probes[4] = { &baked[indices[0]], &baked[indices[1]], &baked[indices[2]],
                                                        &baked[inner ? indices[3] : indices[2]] };
        if (inner)
            WeightedSum<4>(probes, weights, out);
        else
            WeightedSum<3>(probes, weights, out);
        return;
    }
    out.SetZero();
    InterpolateLightProbeCoefficients(tetrahedronIndex, weights, realtimeWeight, out);
}

void LightProbes::SetRealtimeCoefficients(const dynamic_array<SphericalHarmonicsL1>* coefficients)
{
    if (coefficients == nullptr)
        m_RealtimeCoefficients = nullptr;
    else if ((int)coefficients->size() == m_Data.GetNumProbes())
        m_RealtimeCoefficients = coefficients;
}

void LightProbes::SetPendingData(const dynamic_array<ProbeSetIndex>& probeSets)
{
    m_PendingProbeSets.clear();
    m_PendingProbeSets.reserve(probeSets.size());
    for (const ProbeSetIndex& set : probeSets)
        m_PendingProbeSets.push_unsorted(set.m_Hash, set);
    m_PendingProbeSets.sort_clear_duplicates();
}

int LightProbes::GetPendingCoefficientsOffset(const PendingProbeSets& pending, const Hash128& hash)
{
    PendingProbeSets::const_iterator it = pending.find(hash);
    return it != pending.end() ? it->second.m_Offset : -1;
}

// ---- the renderer side

LightProbes* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}

bool IsUsingLightProbesForRendering(const BaseRenderer& renderer, bool probesHaveTetrahedra, bool probesBaked)
{
    const bool usable = (renderer.m_LightProbeUsage == kLightProbeUsageInterpolate && probesHaveTetrahedra) ||
                        (renderer.m_LightProbeUsage == kLightProbeUsageFixedProbe && probesBaked);
    const LightmapIndices& indices = renderer.m_LightmapIndices;
    return usable && indices.staticIndex >= kFirstReservedLightmapIndex && indices.realtimeIndex >= kFirstReservedLightmapIndex;
}

bool GetLightProbeCoefficients(const BaseRenderer& renderer, const AABB& worldBounds, SphericalHarmonicsL2& out)
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    if (settings == nullptr || settings->GetLightProbes() == nullptr)
        return false;
    if (renderer.m_LightProbeUsage == kLightProbeUsageFixedProbe)
        return settings->GetNonInterpolatedLightProbe(renderer.m_LightProbeIndex, out);
    if (renderer.m_LightProbeUsage != kLightProbeUsageInterpolate)
        return false;
    Transform* anchor = renderer.m_ProbeAnchor.GetInstanceID() != 0 ? static_cast<Transform*>(renderer.m_ProbeAnchor) : nullptr;
    const Vector3f position = anchor != nullptr ? anchor->GetPosition() : worldBounds.GetCenter();
    settings->GetInterpolatedLightProbe(position, renderer.m_LightProbeIndex, out);
    return true;
}

void GetAmbientAndLightProbeSHConstants(const VisibleNode& node, const SphericalHarmonicsL2& ambientProbe, bool useProbes,
                                        SphericalHarmonicsL2& out)
{
    if (useProbes && node.renderer != nullptr && GetLightProbeCoefficients(*node.renderer, node.worldAABB, out))
        return;
    out = ambientProbe;
}
