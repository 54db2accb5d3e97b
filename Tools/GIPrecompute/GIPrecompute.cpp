#include "Tools/GIPrecompute/GIPrecompute.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace GIPrecompute
{
namespace
{
const float kPi = 3.14159265358979F;

struct V3
{
    float x, y, z;
};
V3 Load(const float* v) { return {v[0], v[1], v[2]}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Normalised(V3 a)
{
    const float length = Length(a);
    return length > 0 ? a * (1.0F / length) : V3{0, 0, 0};
}
void Store(V3 v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// The face (+X, −X, +Y, −Y, +Z, −Z) of a direction's largest component.
int FaceOf(V3 d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x >= 0 ? 0 : 1;
    if (ay >= az)
        return d.y >= 0 ? 2 : 3;
    return d.z >= 0 ? 4 : 5;
}

struct QuadFrame
{
    V3 origin, edgeU, edgeV, normal;
    float area;
    int32_t cellsU, cellsV;
    uint32_t firstCluster;
};

// The nearest front or back hit of a ray with a quad in (minT, maxT); -1 none.
struct Hit
{
    int quad = -1;
    float t = 0;
    float u = 0, v = 0;
    bool front = false;
};

Hit FirstHit(const Geo::Array<QuadFrame>& quads, V3 origin, V3 direction, float minT, float maxT, int skipQuad)
{
    Hit best;
    best.t = maxT;
    for (size_t q = 0; q < quads.size(); ++q)
    {
        if (static_cast<int>(q) == skipQuad)
            continue;
        const QuadFrame& quad = quads[q];
        const float denominator = Dot(direction, quad.normal);
        if (std::fabs(denominator) < 1e-12F)
            continue;
        const float t = Dot(quad.origin - origin, quad.normal) / denominator;
        if (!(t > minT && t < best.t))
            continue;
        const V3 local = origin + direction * t - quad.origin;
        const float uu = Dot(quad.edgeU, quad.edgeU), uv = Dot(quad.edgeU, quad.edgeV), vv = Dot(quad.edgeV, quad.edgeV);
        const float pu = Dot(local, quad.edgeU), pv = Dot(local, quad.edgeV);
        const float det = uu * vv - uv * uv;
        const float u = (pu * vv - pv * uv) / det, v = (pv * uu - pu * uv) / det;
        if (u < 0 || u > 1 || v < 0 || v > 1)
            continue;
        best.quad = static_cast<int>(q);
        best.t = t;
        best.u = u;
        best.v = v;
        best.front = denominator < 0;
    }
    return best;
}

bool Finite(const float* v, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// Keeps the part of the polygon on the positive side of the plane through
// `point` with `normal`.
int ClipToHemisphere(V3 point, V3 normal, const V3* in, int count, V3* out)
{
    int written = 0;
    for (int i = 0; i < count; ++i)
    {
        const V3 a = in[i], b = in[(i + 1) % count];
        const float da = Dot(a - point, normal), db = Dot(b - point, normal);
        if (da >= 0)
            out[written++] = a;
        if ((da >= 0) != (db >= 0))
            out[written++] = a + (b - a) * (da / (da - db));
    }
    return written;
}

V3 CellPoint(const QuadFrame& quad, float u, float v)
{
    return quad.origin + quad.edgeU * (u / quad.cellsU) + quad.edgeV * (v / quad.cellsV);
}
} // namespace

float PointToPolygonFormFactor(const float pointIn[3], const float normalIn[3], const float (*polygon)[3], int cornerCount)
{
    if (cornerCount < 3 || cornerCount > 8)
        return 0;
    const V3 point = Load(pointIn), normal = Load(normalIn);
    V3 corners[8], clipped[16];
    for (int i = 0; i < cornerCount; ++i)
        corners[i] = Load(polygon[i]);
    // A polygon seen from its back sends nothing.
    const V3 polygonNormal = Cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (Dot(point - corners[0], polygonNormal) <= 0)
        return 0;
    const int count = ClipToHemisphere(point, normal, corners, cornerCount, clipped);
    if (count < 3)
        return 0;
    double sum = 0;
    for (int i = 0; i < count; ++i)
    {
        const V3 a = Normalised(clipped[i] - point), b = Normalised(clipped[(i + 1) % count] - point);
        const V3 gamma = Cross(a, b);
        const float sine = Length(gamma);
        if (sine <= 0)
            continue;
        const float angle = std::atan2(sine, Dot(a, b));
        sum += angle * Dot(gamma * (1.0F / sine), normal);
    }
    return static_cast<float>(std::fabs(sum) / (2.0 * kPi));
}

bool Precompute(const SceneDescription& scene, SystemData& out, std::string& error)
{
    using namespace Razeradov;
    if (scene.quads.empty() || !scene.systemGuid.IsValid())
    {
        error = "A GI scene needs quads and a system GUID.";
        return false;
    }
    if (!(scene.texelsPerUnit > 0) || scene.atlasSize < 1 || scene.sampleSide < 1 || scene.occlusionSide < 1 || scene.environmentSide < 1
        || scene.probeDirections < 2)
    {
        error = "The GI scene's densities must be positive.";
        return false;
    }
    // Charts, packed in shelves across the atlas.
    Geo::Array<QuadFrame> quads;
    out.charts.clear();
    int32_t x = 0, y = 0, shelf = 0, width = 0;
    uint32_t clusters = 0;
    for (const Quad& quad : scene.quads)
    {
        if (!Finite(&quad.corners[0][0], 12) || !Finite(quad.albedo, 3) || !Finite(quad.emission, 3))
        {
            error = "A GI quad holds a value that is not finite.";
            return false;
        }
        QuadFrame frame;
        frame.origin = Load(quad.corners[0]);
        frame.edgeU = Load(quad.corners[1]) - frame.origin;
        frame.edgeV = Load(quad.corners[3]) - frame.origin;
        const V3 cross = Cross(frame.edgeU, frame.edgeV);
        frame.area = Length(cross);
        frame.normal = Normalised(cross);
        const V3 fourth = Load(quad.corners[1]) + frame.edgeV;
        if (frame.area <= 1e-10F || Length(fourth - Load(quad.corners[2])) > 1e-4F * (Length(frame.edgeU) + Length(frame.edgeV)) + 1e-6F * (Length(frame.origin) + 1))
        {
            error = "A GI quad is degenerate or not a parallelogram.";
            return false;
        }
        frame.cellsU = std::max(1, static_cast<int32_t>(std::lround(Length(frame.edgeU) * scene.texelsPerUnit)));
        frame.cellsV = std::max(1, static_cast<int32_t>(std::lround(Length(frame.edgeV) * scene.texelsPerUnit)));
        if (x + frame.cellsU > scene.atlasSize)
        {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (x + frame.cellsU > scene.atlasSize || y + frame.cellsV > scene.atlasSize)
        {
            error = "The GI charts do not fit the atlas.";
            return false;
        }
        frame.firstCluster = clusters;
        out.charts.push_back({x, y, frame.cellsU, frame.cellsV, clusters});
        clusters += static_cast<uint32_t>(frame.cellsU * frame.cellsV);
        x += frame.cellsU;
        width = std::max(width, x);
        shelf = std::max(shelf, frame.cellsV);
        quads.push_back(frame);
    }
    const int32_t height = y + shelf;

    // Clusters and their sample points.
    Geo::Array<uint32_t> clusterQuad(clusters);
    Geo::Array<float> clusterArea(clusters);
    InputWorkspace& workspace = out.workspace;
    workspace = InputWorkspace();
    workspace.header.guid = scene.systemGuid;
    workspace.clusterCount = clusters;
    for (const Quad& quad : scene.quads)
    {
        Patch patch;
        memcpy(patch.corners, quad.corners, sizeof(patch.corners));
        workspace.patches.push_back(patch);
    }
    const int k = scene.sampleSide;
    for (size_t q = 0; q < quads.size(); ++q)
    {
        const QuadFrame& quad = quads[q];
        const float cellArea = quad.area / static_cast<float>(quad.cellsU * quad.cellsV);
        for (int32_t v = 0; v < quad.cellsV; ++v)
            for (int32_t u = 0; u < quad.cellsU; ++u)
            {
                const uint32_t c = quad.firstCluster + static_cast<uint32_t>(v * quad.cellsU + u);
                clusterQuad[c] = static_cast<uint32_t>(q);
                clusterArea[c] = cellArea;
                for (int b = 0; b < k; ++b)
                    for (int a = 0; a < k; ++a)
                    {
                        SamplePoint point;
                        Store(CellPoint(quad, u + (a + 0.5F) / k, v + (b + 0.5F) / k), point.position);
                        Store(quad.normal, point.normal);
                        point.area = cellArea / static_cast<float>(k * k);
                        point.cluster = c;
                        workspace.points.push_back(point);
                    }
            }
    }

    // Form factors, environment weights: per sample point, averaged by area.
    const int m = scene.occlusionSide;
    const int e = scene.environmentSide;
    const float bias = 1e-4F;
    Geo::Array<double> row(clusters), weights(static_cast<size_t>(clusters) * 6, 0.0);
    Geo::Array<V3> rowDirection(clusters);
    RadSystemCore& core = out.core;
    core = RadSystemCore();
    core.header.guid = scene.systemGuid;
    core.outputWidth = width;
    core.outputHeight = height;
    core.clusterCount = clusters;
    core.directional = true;
    core.clusterAreas.assign(clusterArea.begin(), clusterArea.end());
    core.rowStart.push_back(0);
    size_t pointIndex = 0;
    for (uint32_t i = 0; i < clusters; ++i)
    {
        std::fill(row.begin(), row.end(), 0.0);
        std::fill(rowDirection.begin(), rowDirection.end(), V3{0, 0, 0});
        const int sourceQuad = static_cast<int>(clusterQuad[i]);
        for (; pointIndex < workspace.points.size() && workspace.points[pointIndex].cluster == i; ++pointIndex)
        {
            const SamplePoint& point = workspace.points[pointIndex];
            const V3 p = Load(point.position), n = Load(point.normal);
            const V3 origin = p + n * bias;
            const double share = point.area / clusterArea[i];
            for (uint32_t j = 0; j < clusters; ++j)
            {
                const int targetQuad = static_cast<int>(clusterQuad[j]);
                if (targetQuad == sourceQuad)
                    continue;
                const QuadFrame& quad = quads[targetQuad];
                const int32_t cell = static_cast<int32_t>(j - quad.firstCluster);
                const float cu = static_cast<float>(cell % quad.cellsU), cv = static_cast<float>(cell / quad.cellsU);
                for (int b = 0; b < m; ++b)
                    for (int a = 0; a < m; ++a)
                    {
                        const float u0 = cu + static_cast<float>(a) / m, u1 = cu + static_cast<float>(a + 1) / m;
                        const float v0 = cv + static_cast<float>(b) / m, v1 = cv + static_cast<float>(b + 1) / m;
                        float polygon[4][3];
                        Store(CellPoint(quad, u0, v0), polygon[0]);
                        Store(CellPoint(quad, u1, v0), polygon[1]);
                        Store(CellPoint(quad, u1, v1), polygon[2]);
                        Store(CellPoint(quad, u0, v1), polygon[3]);
                        const float ff = PointToPolygonFormFactor(point.position, point.normal, polygon, 4);
                        if (ff <= 0)
                            continue;
                        const V3 centre = CellPoint(quad, (u0 + u1) * 0.5F, (v0 + v1) * 0.5F);
                        const V3 toCentre = centre - origin;
                        const float distance = Length(toCentre);
                        const V3 direction = toCentre * (1.0F / distance);
                        if (FirstHit(quads, origin, direction, bias, distance * (1 - 1e-4F), sourceQuad).quad >= 0)
                            continue;
                        row[j] += share * ff;
                        rowDirection[j] = rowDirection[j] + direction * static_cast<float>(share * ff);
                    }
            }
            // Cosine-weighted directions over the hemisphere.
            const V3 tangent = Normalised(std::fabs(n.x) < 0.9F ? Cross(n, V3{1, 0, 0}) : Cross(n, V3{0, 1, 0}));
            const V3 bitangent = Cross(n, tangent);
            for (int b = 0; b < e; ++b)
                for (int a = 0; a < e; ++a)
                {
                    const float r = std::sqrt((a + 0.5F) / e), phi = 2 * kPi * (b + 0.5F) / e;
                    const V3 direction = Normalised(tangent * (r * std::cos(phi)) + bitangent * (r * std::sin(phi)) + n * std::sqrt(1 - r * r));
                    if (FirstHit(quads, origin, direction, bias, 1e30F, sourceQuad).quad >= 0)
                        continue;
                    weights[static_cast<size_t>(i) * 6 + FaceOf(direction)] += share / (e * e);
                }
        }
        for (uint32_t j = 0; j < clusters; ++j)
            if (row[j] > 0)
            {
                FormFactor ff;
                ff.cluster = j;
                ff.value = static_cast<float>(row[j]);
                Store(Normalised(rowDirection[j]), ff.direction);
                core.formFactors.push_back(ff);
            }
        core.rowStart.push_back(static_cast<uint32_t>(core.formFactors.size()));
    }
    core.texelClusters.assign(static_cast<size_t>(width) * height, kNoCluster);
    out.chartMask.assign(static_cast<size_t>(width) * height, 0);
    out.rgbx.Resize(width, height);
    ClusterAlbedoWorkspaceMaterialData& albedo = out.albedoData;
    albedo = ClusterAlbedoWorkspaceMaterialData();
    albedo.header.guid = scene.systemGuid;
    albedo.textureWidth = width;
    albedo.textureHeight = height;
    albedo.clusterCount = clusters;
    albedo.instances.resize(clusters);
    albedo.texelStart.push_back(0);
    for (size_t q = 0; q < quads.size(); ++q)
    {
        const Chart& chart = out.charts[q];
        for (int32_t v = 0; v < chart.height; ++v)
            for (int32_t u = 0; u < chart.width; ++u)
            {
                const uint32_t c = chart.firstCluster + static_cast<uint32_t>(v * chart.width + u);
                const size_t texel = static_cast<size_t>(chart.y + v) * width + chart.x + u;
                core.texelClusters[texel] = c;
                out.chartMask[texel] = static_cast<uint32_t>(q + 1);
                uint8_t* rgbx = out.rgbx.GetTexels() + texel * 4;
                const float* normal = &quads[q].normal.x;
                for (int axis = 0; axis < 3; ++axis)
                    rgbx[axis] = static_cast<uint8_t>(std::lround((normal[axis] * 0.5F + 0.5F) * 255.0F));
                rgbx[3] = 255;
                albedo.instances[c] = scene.quads[q].instance;
                albedo.texels.push_back(static_cast<uint16_t>(chart.x + u));
                albedo.texels.push_back(static_cast<uint16_t>(chart.y + v));
                albedo.texelStart.push_back(static_cast<uint32_t>(albedo.texels.size() / 2));
            }
    }

    out.visibility.assign(CalcVisibilityDataSize(clusters), 0);
    PrecomputedVisibilityData header = {kVisibilityTag, clusters};
    memcpy(out.visibility.data(), &header, sizeof(header));
    float* visibility = reinterpret_cast<float*>(out.visibility.data() + sizeof(header));
    for (size_t w = 0; w < weights.size(); ++w)
        visibility[w] = static_cast<float>(weights[w]);

    // Probe transfers: rays in pairs of opposite directions, spread evenly.
    out.probeSets.clear();
    const int pairs = scene.probeDirections / 2;
    const float weight = 1.0F / static_cast<float>(pairs * 2);
    for (const ProbeSetDescription& description : scene.probeSets)
    {
        if (description.positions.size() % 4 != 0 || !Finite(description.positions.data(), static_cast<int>(description.positions.size())))
        {
            error = "A GI probe set's positions are not four finite floats each.";
            return false;
        }
        ProbeSetData data;
        RadProbeSetCore& probes = data.core;
        probes.header.guid = description.guid;
        probes.systemGuid = scene.systemGuid;
        probes.clusterCount = clusters;
        probes.probeCount = static_cast<uint32_t>(description.positions.size() / 4);
        probes.environment.assign(static_cast<size_t>(probes.probeCount) * 24, 0.0F);
        probes.rowStart.push_back(0);
        data.positions = description.positions;
        Geo::Array<float> dense(static_cast<size_t>(clusters) * 4);
        for (uint32_t p = 0; p < probes.probeCount; ++p)
        {
            std::fill(dense.begin(), dense.end(), 0.0F);
            const V3 origin = Load(&description.positions[p * 4]);
            float* environment = &probes.environment[static_cast<size_t>(p) * 24];
            for (int i = 0; i < pairs; ++i)
            {
                const float z = 1 - (2 * i + 1.0F) / (2 * pairs);
                const float radius = std::sqrt(std::max(0.0F, 1 - z * z));
                const float phi = static_cast<float>(i) * 2.39996323F;
                const V3 forward{radius * std::cos(phi), radius * std::sin(phi), z};
                for (const V3 direction : {forward, forward * -1.0F})
                {
                    const float basis[4] = {weight, 3 * weight * direction.x, 3 * weight * direction.y, 3 * weight * direction.z};
                    const Hit hit = FirstHit(quads, origin, direction, 0, 1e30F, -1);
                    if (hit.quad < 0)
                    {
                        for (int c = 0; c < 4; ++c)
                            environment[FaceOf(direction) * 4 + c] += basis[c];
                        continue;
                    }
                    if (!hit.front)
                        continue;
                    const QuadFrame& quad = quads[hit.quad];
                    const int32_t cu = std::min(quad.cellsU - 1, static_cast<int32_t>(hit.u * quad.cellsU));
                    const int32_t cv = std::min(quad.cellsV - 1, static_cast<int32_t>(hit.v * quad.cellsV));
                    const uint32_t cluster = quad.firstCluster + static_cast<uint32_t>(cv * quad.cellsU + cu);
                    for (int c = 0; c < 4; ++c)
                        dense[cluster * 4 + c] += basis[c];
                }
            }
            for (uint32_t c = 0; c < clusters; ++c)
                if (dense[c * 4] != 0)
                {
                    ProbeTransfer transfer;
                    transfer.cluster = c;
                    memcpy(transfer.coefficients, &dense[c * 4], sizeof(transfer.coefficients));
                    probes.transfers.push_back(transfer);
                }
            probes.rowStart.push_back(static_cast<uint32_t>(probes.transfers.size()));
        }
        out.probeSets.push_back(std::move(data));
    }
    return true;
}

void MakeMaterialTextures(const SceneDescription& scene, const SystemData& data, Geo::Array<uint8_t>& albedo, Geo::Array<uint8_t>& emission)
{
    const size_t texels = static_cast<size_t>(data.albedoData.textureWidth) * data.albedoData.textureHeight;
    albedo.assign(texels * 4, 0);
    emission.assign(texels * 4, 0);
    const float kRange = 97.0F;
    for (size_t q = 0; q < data.charts.size(); ++q)
    {
        const Chart& chart = data.charts[q];
        const Quad& quad = scene.quads[q];
        uint8_t base[4], glow[4] = {0, 0, 0, 0};
        for (int k = 0; k < 3; ++k)
            base[k] = static_cast<uint8_t>(std::lround(std::clamp(quad.albedo[k], 0.0F, 1.0F) * 255.0F));
        base[3] = 255;
        const float peak = std::max({quad.emission[0], quad.emission[1], quad.emission[2]});
        if (peak > 0)
        {
            const int alpha = std::clamp(static_cast<int>(std::ceil(peak / kRange * 255.0F)), 1, 255);
            const float scale = 255.0F / (alpha / 255.0F * kRange);
            for (int k = 0; k < 3; ++k)
                glow[k] = static_cast<uint8_t>(std::clamp(quad.emission[k] * scale + 0.5F, 0.0F, 255.0F));
            glow[3] = static_cast<uint8_t>(alpha);
        }
        for (int32_t v = 0; v < chart.height; ++v)
            for (int32_t u = 0; u < chart.width; ++u)
            {
                const size_t texel = (static_cast<size_t>(chart.y + v) * data.albedoData.textureWidth + chart.x + u) * 4;
                memcpy(&albedo[texel], base, 4);
                memcpy(&emission[texel], glow, 4);
            }
    }
}

bool WriteKind(const SystemData& data, const char* kindText, size_t probeSet, Geo::IGeoStream& stream)
{
    const std::string kind = kindText;
    if (kind == "iws")
        return Razeradov::WriteInputWorkspace(stream, data.workspace);
    if (kind == "rsc")
        return Razeradov::WriteRadSystemCore(stream, data.core);
    if (kind == "caw")
        return Razeradov::WriteClusterAlbedoWorkspaceMaterialData(stream, data.albedoData);
    if (kind == "rgb")
        return data.rgbx.Save(stream);
    if (kind == "vis")
    {
        const int32_t length = static_cast<int32_t>(data.visibility.size());
        return stream.Write(&length, 4, 1) == 1 && stream.Write(data.visibility.data(), 1, data.visibility.size()) == data.visibility.size();
    }
    if (kind == "ecm")
    {
        const int32_t size[2] = {data.core.outputWidth, data.core.outputHeight};
        return stream.Write(size, 4, 2) == 2 && stream.Write(data.chartMask.data(), 4, data.chartMask.size()) == data.chartMask.size();
    }
    if (probeSet >= data.probeSets.size())
        return false;
    const ProbeSetData& probes = data.probeSets[probeSet];
    if (kind == "rpc")
        return Razeradov::WriteRadProbeSetCore(stream, probes.core);
    if (kind == "pos")
    {
        const uint32_t count = probes.core.probeCount;
        return stream.Write(&count, 4, 1) == 1 && stream.Write(probes.positions.data(), 4, probes.positions.size()) == probes.positions.size();
    }
    return false;
}

std::string GuidText(const Geo::GeoGuid& guid)
{
    uint8_t bytes[16];
    memcpy(bytes, &guid.A, 8);
    memcpy(bytes + 8, &guid.B, 8);
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

bool WriteSceneFiles(const SystemData& data, const std::string& sceneFolder, const std::string& sceneName, std::string& error)
{
    const std::filesystem::path root = std::filesystem::path(sceneFolder) / "GI" / sceneName;
    auto write = [&](const Geo::GeoGuid& guid, const char* kind, const char* suffix, size_t probeSet) {
        const std::string text = GuidText(guid);
        const std::filesystem::path path = root / text.substr(0, 2) / (text + "." + kind + suffix);
        Geo::MemoryStream stream;
        std::error_code code;
        std::filesystem::create_directories(path.parent_path(), code);
        if (code || !WriteKind(data, kind, probeSet, stream))
        {
            error = "Failed writing GI file: '" + path.string() + "'.";
            return false;
        }
        FILE* file = fopen(path.c_str(), "wb");
        const bool ok = file && fwrite(stream.GetBytes().data(), 1, stream.GetBytes().size(), file) == stream.GetBytes().size();
        if (file && fclose(file) != 0)
            return false;
        if (!ok)
            error = "Failed writing GI file: '" + path.string() + "'.";
        return ok;
    };
    const Geo::GeoGuid& system = data.core.header.guid;
    if (!write(system, "iws", ".neo", 0) || !write(system, "rsc", ".neo", 0) || !write(system, "vis", "", 0) || !write(system, "caw", "", 0)
        || !write(system, "rgb", "", 0) || !write(system, "ecm", "", 0))
        return false;
    for (size_t p = 0; p < data.probeSets.size(); ++p)
        if (!write(data.probeSets[p].core.header.guid, "rpc", ".neo", p) || !write(data.probeSets[p].core.header.guid, "pos", "", p))
            return false;
    return true;
}
} // namespace GIPrecompute
