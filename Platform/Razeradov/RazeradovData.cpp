#include "Platform/Razeradov/RazeradovData.h"

#include "Platform/Razeradov/RazeradovReadPrivate.h"

namespace Razeradov
{
namespace
{
// Payloads above this are refused before anything is read.
const uint32_t kMaxPayload = 1u << 30;

// The file header: magic, version, solver type, zero, payload size.
bool ReadPayload(Geo::IGeoStream& stream, uint32_t version, DataHeader& header, Geo::Array<uint8_t>& payload)
{
    uint32_t words[2];
    int16_t solver[2];
    uint32_t size = 0;
    if (stream.Read(words, 4, 2) != 2 || words[0] != kDataMagic || words[1] != version)
        return false;
    if (stream.Read(solver, 2, 2) != 2 || stream.Read(&size, 4, 1) != 1 || size > kMaxPayload)
        return false;
    if (solver[0] < eSolverDefault || solver[1] != 0)
        return false;
    header.solverType = solver[0];
    header.version = version;
    return ReadBytesChecked(stream, size, payload);
}

bool WritePayload(Geo::IGeoStream& stream, const DataHeader& header, uint32_t version, const ByteWriter& writer)
{
    const uint32_t words[2] = {kDataMagic, version};
    const int16_t solver[2] = {header.solverType, 0};
    const uint32_t size = static_cast<uint32_t>(writer.Bytes().size());
    return stream.Write(words, 4, 2) == 2 && stream.Write(solver, 2, 2) == 2 && stream.Write(&size, 4, 1) == 1
        && stream.Write(writer.Bytes().data(), 1, size) == size;
}

void GetGuid(ByteReader& in, Geo::GeoGuid& guid)
{
    guid.A = in.Get<uint64_t>();
    guid.B = in.Get<uint64_t>();
}

void PutGuid(ByteWriter& out, const Geo::GeoGuid& guid)
{
    out.Put(guid.A);
    out.Put(guid.B);
}

// count + 1 offsets, starting at 0, never falling, the last `total`.
void GetRowStarts(ByteReader& in, uint32_t count, Geo::Array<uint32_t>& starts)
{
    if (static_cast<uint64_t>(count + 1ull) * 4 > in.Left())
    {
        in.Fail();
        return;
    }
    starts.resize(count + 1ull);
    for (uint32_t i = 0; i <= count; ++i)
    {
        starts[i] = in.Get<uint32_t>();
        if ((i == 0 && starts[i] != 0) || (i > 0 && starts[i] < starts[i - 1]))
            in.Fail();
    }
}

void PutRowStarts(ByteWriter& out, const Geo::Array<uint32_t>& starts)
{
    for (uint32_t start : starts)
        out.Put(start);
}

template<class T>
T* Finish(ByteReader& in, T* data)
{
    if (in.AtEnd())
        return data;
    Release(data);
    return nullptr;
}
} // namespace

size_t CalcVisibilityDataSize(uint32_t clusterCount)
{
    return sizeof(PrecomputedVisibilityData) + static_cast<size_t>(clusterCount) * 6 * sizeof(float);
}

InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint32_t)
{
    DataHeader header;
    Geo::Array<uint8_t> payload;
    if (!ReadPayload(stream, kInputWorkspaceVersion, header, payload))
        return nullptr;
    ByteReader in(payload.data(), payload.size());
    InputWorkspace* data = Geo::GeoNew<InputWorkspace>();
    if (data == nullptr)
        return nullptr;
    data->header = header;
    GetGuid(in, data->header.guid);
    data->clusterCount = in.Get<uint32_t>();
    data->patches.resize(in.Count(sizeof(Patch)));
    for (Patch& patch : data->patches)
        in.Floats(&patch.corners[0][0], 12);
    data->points.resize(in.Count(sizeof(SamplePoint)));
    for (SamplePoint& point : data->points)
    {
        in.Floats(point.position, 3);
        in.Floats(point.normal, 3);
        point.area = in.Float();
        point.cluster = in.Get<uint32_t>();
        if (point.cluster >= data->clusterCount || point.area < 0)
            in.Fail();
    }
    return Finish(in, data);
}

bool WriteInputWorkspace(Geo::IGeoStream& stream, const InputWorkspace& data)
{
    ByteWriter out;
    PutGuid(out, data.header.guid);
    out.Put(data.clusterCount);
    out.Put(static_cast<uint32_t>(data.patches.size()));
    for (const Patch& patch : data.patches)
        out.Floats(&patch.corners[0][0], 12);
    out.Put(static_cast<uint32_t>(data.points.size()));
    for (const SamplePoint& point : data.points)
    {
        out.Floats(point.position, 3);
        out.Floats(point.normal, 3);
        out.Put(point.area);
        out.Put(point.cluster);
    }
    return WritePayload(stream, data.header, kInputWorkspaceVersion, out);
}

RadSystemCore* ReadRadSystemCore(Geo::IGeoStream& stream, uint32_t)
{
    DataHeader header;
    Geo::Array<uint8_t> payload;
    if (!ReadPayload(stream, kRadSystemCoreVersion, header, payload))
        return nullptr;
    ByteReader in(payload.data(), payload.size());
    RadSystemCore* data = Geo::GeoNew<RadSystemCore>();
    if (data == nullptr)
        return nullptr;
    data->header = header;
    GetGuid(in, data->header.guid);
    data->outputWidth = in.Get<int32_t>();
    data->outputHeight = in.Get<int32_t>();
    const uint32_t flags = in.Get<uint32_t>();
    data->directional = (flags & 1) != 0;
    if (data->outputWidth < 0 || data->outputHeight < 0 || data->outputWidth > 16384 || data->outputHeight > 16384 || flags > 1)
        in.Fail();
    data->clusterCount = in.Count(4);
    data->clusterAreas.resize(data->clusterCount);
    in.Floats(data->clusterAreas.data(), static_cast<int>(data->clusterCount));
    GetRowStarts(in, data->clusterCount, data->rowStart);
    const size_t record = data->directional ? 20 : 8;
    data->formFactors.resize(in.Count(record));
    if (in.Ok() && data->rowStart.back() != data->formFactors.size())
        in.Fail();
    for (FormFactor& ff : data->formFactors)
    {
        ff.cluster = in.Get<uint32_t>();
        ff.value = in.Float();
        if (data->directional)
            in.Floats(ff.direction, 3);
        else
            ff.direction[0] = ff.direction[1] = ff.direction[2] = 0;
        if (ff.cluster >= data->clusterCount || ff.value < 0)
            in.Fail();
    }
    const uint64_t texels = static_cast<uint64_t>(data->outputWidth) * static_cast<uint64_t>(data->outputHeight);
    if (texels * 4 != in.Left())
        in.Fail();
    else
        data->texelClusters.resize(static_cast<size_t>(texels));
    for (uint32_t& cluster : data->texelClusters)
    {
        cluster = in.Get<uint32_t>();
        if (cluster != kNoCluster && cluster >= data->clusterCount)
            in.Fail();
    }
    return Finish(in, data);
}

bool WriteRadSystemCore(Geo::IGeoStream& stream, const RadSystemCore& data)
{
    ByteWriter out;
    PutGuid(out, data.header.guid);
    out.Put(data.outputWidth);
    out.Put(data.outputHeight);
    out.Put(static_cast<uint32_t>(data.directional ? 1 : 0));
    out.Put(data.clusterCount);
    out.Floats(data.clusterAreas.data(), static_cast<int>(data.clusterAreas.size()));
    PutRowStarts(out, data.rowStart);
    out.Put(static_cast<uint32_t>(data.formFactors.size()));
    for (const FormFactor& ff : data.formFactors)
    {
        out.Put(ff.cluster);
        out.Put(ff.value);
        if (data.directional)
            out.Floats(ff.direction, 3);
    }
    for (uint32_t cluster : data.texelClusters)
        out.Put(cluster);
    return WritePayload(stream, data.header, kRadSystemCoreVersion, out);
}

RadProbeSetCore* ReadRadProbeSetCore(Geo::IGeoStream& stream, uint32_t)
{
    DataHeader header;
    Geo::Array<uint8_t> payload;
    if (!ReadPayload(stream, kRadProbeSetCoreVersion, header, payload))
        return nullptr;
    ByteReader in(payload.data(), payload.size());
    RadProbeSetCore* data = Geo::GeoNew<RadProbeSetCore>();
    if (data == nullptr)
        return nullptr;
    data->header = header;
    GetGuid(in, data->header.guid);
    GetGuid(in, data->systemGuid);
    data->clusterCount = in.Get<uint32_t>();
    data->probeCount = in.Count(24 * 4);
    data->environment.resize(static_cast<size_t>(data->probeCount) * 24);
    in.Floats(data->environment.data(), static_cast<int>(data->environment.size()));
    GetRowStarts(in, data->probeCount, data->rowStart);
    data->transfers.resize(in.Count(20));
    if (in.Ok() && data->rowStart.back() != data->transfers.size())
        in.Fail();
    for (ProbeTransfer& transfer : data->transfers)
    {
        transfer.cluster = in.Get<uint32_t>();
        in.Floats(transfer.coefficients, 4);
        if (transfer.cluster >= data->clusterCount)
            in.Fail();
    }
    return Finish(in, data);
}

bool WriteRadProbeSetCore(Geo::IGeoStream& stream, const RadProbeSetCore& data)
{
    ByteWriter out;
    PutGuid(out, data.header.guid);
    PutGuid(out, data.systemGuid);
    out.Put(data.clusterCount);
    out.Put(data.probeCount);
    out.Floats(data.environment.data(), static_cast<int>(data.environment.size()));
    PutRowStarts(out, data.rowStart);
    out.Put(static_cast<uint32_t>(data.transfers.size()));
    for (const ProbeTransfer& transfer : data.transfers)
    {
        out.Put(transfer.cluster);
        out.Floats(transfer.coefficients, 4);
    }
    return WritePayload(stream, data.header, kRadProbeSetCoreVersion, out);
}

ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream, uint32_t)
{
    DataHeader header;
    Geo::Array<uint8_t> payload;
    if (!ReadPayload(stream, kClusterAlbedoVersion, header, payload))
        return nullptr;
    ByteReader in(payload.data(), payload.size());
    ClusterAlbedoWorkspaceMaterialData* data = Geo::GeoNew<ClusterAlbedoWorkspaceMaterialData>();
    if (data == nullptr)
        return nullptr;
    data->header = header;
    GetGuid(in, data->header.guid);
    data->textureWidth = in.Get<int32_t>();
    data->textureHeight = in.Get<int32_t>();
    if (data->textureWidth < 0 || data->textureHeight < 0 || data->textureWidth > 16384 || data->textureHeight > 16384)
        in.Fail();
    data->clusterCount = in.Count(16);
    data->instances.resize(data->clusterCount);
    for (Geo::GeoGuid& instance : data->instances)
        GetGuid(in, instance);
    GetRowStarts(in, data->clusterCount, data->texelStart);
    const uint32_t texelCount = in.Count(4);
    if (in.Ok() && data->texelStart.back() != texelCount)
        in.Fail();
    data->texels.resize(static_cast<size_t>(texelCount) * 2);
    for (size_t i = 0; i < data->texels.size(); i += 2)
    {
        data->texels[i] = in.Get<uint16_t>();
        data->texels[i + 1] = in.Get<uint16_t>();
        if (data->texels[i] >= data->textureWidth || data->texels[i + 1] >= data->textureHeight)
            in.Fail();
    }
    return Finish(in, data);
}

bool WriteClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream, const ClusterAlbedoWorkspaceMaterialData& data)
{
    ByteWriter out;
    PutGuid(out, data.header.guid);
    out.Put(data.textureWidth);
    out.Put(data.textureHeight);
    out.Put(data.clusterCount);
    for (const Geo::GeoGuid& instance : data.instances)
        PutGuid(out, instance);
    PutRowStarts(out, data.texelStart);
    out.Put(static_cast<uint32_t>(data.texels.size() / 2));
    for (uint16_t coordinate : data.texels)
        out.Put(coordinate);
    return WritePayload(stream, data.header, kClusterAlbedoVersion, out);
}

PrecomputedVisibilityData* ConvertEndian(int mode, void* block, size_t byteCount)
{
    if (mode != 0 || block == nullptr || byteCount < sizeof(PrecomputedVisibilityData))
        return nullptr;
    PrecomputedVisibilityData* data = static_cast<PrecomputedVisibilityData*>(block);
    if (data->tag != kVisibilityTag || CalcVisibilityDataSize(data->clusterCount) != byteCount)
        return nullptr;
    const float* weights = data->Weights();
    for (size_t i = 0; i < static_cast<size_t>(data->clusterCount) * 6; ++i)
        if (!std::isfinite(weights[i]) || weights[i] < 0)
            return nullptr;
    return data;
}

void Release(InputWorkspace* data) { Geo::GeoDelete(data); }
void Release(RadSystemCore* data) { Geo::GeoDelete(data); }
void Release(RadProbeSetCore* data) { Geo::GeoDelete(data); }
void Release(ClusterAlbedoWorkspaceMaterialData* data) { Geo::GeoDelete(data); }
} // namespace Razeradov
