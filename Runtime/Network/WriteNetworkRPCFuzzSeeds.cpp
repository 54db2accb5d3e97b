// Seeds of NetworkRPCFuzz, written into the corpus folder given: script calls
// of each argument form in each call mode (to the server, relayed to all,
// buffered, for one player), an instantiation of the prefab (whole and by
// component), its destruction, and sequences that instantiate and then call
// or destroy the clone.
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/StringCompressor.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkRPCFuzzInput.h"

namespace
{
    using namespace NetworkRPCFuzzInput;

    // One record of the input form: selector, length, the argument bytes.
    void Append(std::vector<uint8_t>& input, uint8_t procedure, const RakNet::BitStream& arguments)
    {
        const uint32_t bytes = arguments.GetNumberOfBytesUsed();
        const uint32_t dropped = bytes * 8 - arguments.GetNumberOfBitsUsed();
        input.push_back((uint8_t)(procedure | (dropped << 5)));
        input.push_back((uint8_t)(bytes < 255 ? bytes : 255));
        input.insert(input.end(), arguments.GetData(), arguments.GetData() + (bytes < 255 ? bytes : 255));
    }

    bool WriteSeed(const std::string& folder, const std::string& name, const std::vector<uint8_t>& input)
    {
        FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(input.data(), 1, input.size(), file) == input.size();
        return std::fclose(file) == 0 && written;
    }

    NetworkViewID Allocated(uint32_t number)
    {
        NetworkViewID id;
        id.SetAllocatedID(number);
        return id;
    }

    // A script call's header: the view, the mode, for mode 3 the target flag and player.
    RakNet::BitStream Header(NetworkViewID view, uint8_t mode, bool targeted = false)
    {
        RakNet::BitStream bits;
        view.Write(bits);
        bits.WriteBits(&mode, 3);
        if ((mode & 3) == 3)
        {
            bits.WriteBit(targeted);
            if (targeted)
                bits.Write((int32_t)1);
        }
        return bits;
    }

    NetworkViewID Target()
    {
        NetworkViewID id;
        id.SetSceneID(kTargetView);
        return id;
    }

    void Scalars(RakNet::BitStream& bits)
    {
        bits.WriteBit(true);
        bits.Write((int32_t)-7);
        bits.Write(0.25F);
        StringCompressor::Instance()->EncodeString("parcel", 4096, &bits);
        bits.Write((int32_t)1);
        Allocated(3).Write(bits);
        for (float value : {1.0F, 2.0F, 3.0F, 0.0F, 0.0F, 0.0F, 1.0F})
            bits.Write(value);
    }

    void Arrays(RakNet::BitStream& bits)
    {
        // Counts big-endian, elements as they lie in memory.
        const std::vector<std::vector<uint8_t>> arrays = {
            {0, 0, 0, 2, 1, 0},
            {0, 0, 0, 3, 7, 8, 9},
            {0, 0, 0, 1, 5, 0, 0, 0},
            {0, 0, 0, 1, 0, 0, 0x80, 0x3F},
            {0, 0, 0, 1, 1, 0, 0, 0},
            {0, 0, 0, 1, 0, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0},
            {0, 0, 0, 1, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0},
            {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F},
        };
        for (const std::vector<uint8_t>& array : arrays)
            bits.WriteBits(array.data(), (uint32_t)array.size() * 8, false);
    }

    RakNet::BitStream Instantiation(uint8_t component, std::vector<NetworkViewID> ids)
    {
        RakNet::BitStream bits;
        BitstreamPacker packer(bits, false);
        unsigned int group = 0;
        packer.Serialize(group);
        for (uint32_t word : kPrefabGUID)
            packer.Serialize(word);
        packer.Serialize(component);
        Vector3f position(1.0F, 2.0F, 3.0F);
        Quaternionf rotation(0.0F, 0.0F, 0.0F, 1.0F);
        packer.Serialize(position, 0.0F);
        packer.Serialize(rotation, 0.0F);
        unsigned int count = (unsigned int)ids.size();
        packer.Serialize(count);
        for (NetworkViewID& id : ids)
            packer.Serialize(id);
        return bits;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    auto seed = [&](const std::string& name, const std::vector<std::pair<uint8_t, RakNet::BitStream>>& calls) {
        std::vector<uint8_t> input;
        for (const auto& [procedure, arguments] : calls)
            Append(input, procedure, arguments);
        written = WriteSeed(folder, name, input) && written;
    };

    // Script calls in each mode: to the server, to all, to all buffered, for one player.
    const struct
    {
        const char* name;
        uint8_t mode;
        bool targeted;
    } modes[] = {{"server", 0, false}, {"others", 1, false}, {"all-buffered", 6, false}, {"one-player", 3, true}, {"one-player-passed-on", 3, false}};
    for (const auto& mode : modes)
    {
        RakNet::BitStream scalars = Header(Target(), mode.mode, mode.targeted);
        Scalars(scalars);
        seed(std::string("scalars-") + mode.name, {{0, scalars}});
    }
    RakNet::BitStream arrays = Header(Target(), 0);
    Arrays(arrays);
    seed("arrays", {{1, arrays}});
    seed("told", {{2, Header(Target(), 2)}});
    RakNet::BitStream spin = Header(Target(), 0);
    spin.Write((int32_t)3);
    seed("spin", {{3, spin}});

    // The client's ids: batch 0 from 1.
    const RakNet::BitStream whole = Instantiation(NetworkManager::kWholePrefab, {Allocated(1), Allocated(2)});
    seed("instantiate", {{kInstantiate, whole}});
    seed("instantiate-component", {{kInstantiate, Instantiation(0, {Allocated(5), Allocated(6)})}});
    seed("instantiate-three-ids", {{kInstantiate, Instantiation(NetworkManager::kWholePrefab, {Allocated(7), Allocated(8), Allocated(9)})}});
    RakNet::BitStream destroy;
    Allocated(1).Write(destroy);
    seed("destroy", {{kDestroy, destroy}});
    RakNet::BitStream called = Header(Allocated(1), 1);
    called.Write((int32_t)4);
    seed("instantiate-call-destroy", {{kInstantiate, whole}, {0, called}, {kDestroy, destroy}});
    return written ? 0 : 1;
}
