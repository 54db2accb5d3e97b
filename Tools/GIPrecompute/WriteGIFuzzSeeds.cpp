// The seeds of GIDataFuzz: each kind the data writer makes from a small open
// box with a probe set, behind its kind byte, and the box's system whole.

#include "Tools/GIPrecompute/GIPrecompute.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::vector<uint8_t> Kind(const GIPrecompute::SystemData& data, const char* kind)
{
    Geo::MemoryStream stream;
    GIPrecompute::WriteKind(data, kind, 0, stream);
    return std::vector<uint8_t>(stream.GetBytes().begin(), stream.GetBytes().end());
}

void AppendPiece(std::vector<uint8_t>& out, const std::vector<uint8_t>& piece)
{
    const uint32_t length = static_cast<uint32_t>(piece.size());
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&length), reinterpret_cast<const uint8_t*>(&length) + 4);
    out.insert(out.end(), piece.begin(), piece.end());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: WriteGIFuzzSeeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    GIPrecompute::SceneDescription scene;
    scene.systemGuid = {0x1234, 0x5678};
    scene.sampleSide = 1;
    scene.environmentSide = 2;
    scene.probeDirections = 16;
    const float floor[4][3] = {{0, 0, 0}, {0, 0, 1}, {2, 0, 1}, {2, 0, 0}};
    const float wall[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    GIPrecompute::Quad quad;
    memcpy(quad.corners, floor, sizeof(floor));
    scene.quads.push_back(quad);
    memcpy(quad.corners, wall, sizeof(wall));
    quad.emission[0] = 2;
    scene.quads.push_back(quad);
    GIPrecompute::ProbeSetDescription probes;
    probes.guid = {3, 4};
    probes.positions = {0.5F, 0.5F, 0.5F, 1};
    scene.probeSets.push_back(probes);
    GIPrecompute::SystemData data;
    std::string error;
    if (!GIPrecompute::Precompute(scene, data, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    const char* kinds[] = {"iws", "rsc", "rpc", "caw", "rgb"};
    for (uint8_t k = 0; k < 5; ++k)
    {
        std::vector<uint8_t> seed{k};
        const std::vector<uint8_t> bytes = Kind(data, kinds[k]);
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        ok = Save(folder + "/" + kinds[k] + ".seed", seed) && ok;
    }
    std::vector<uint8_t> visibility{5};
    visibility.insert(visibility.end(), data.visibility.begin(), data.visibility.end());
    ok = Save(folder + "/vis.seed", visibility) && ok;
    std::vector<uint8_t> system{6};
    AppendPiece(system, Kind(data, "rsc"));
    AppendPiece(system, Kind(data, "iws"));
    AppendPiece(system, std::vector<uint8_t>(data.visibility.begin(), data.visibility.end()));
    ok = Save(folder + "/system.seed", system) && ok;
    return ok ? 0 : 1;
}
