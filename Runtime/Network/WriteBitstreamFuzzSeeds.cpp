// Seeds of BitstreamFuzz: states packed with and without delta, against an
// empty and an earlier pack state, written into the corpus folder given.
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Runtime/Network/BitstreamFuzzInput.h"

namespace
{
    bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    using BitstreamFuzzInput::Field;
    const std::vector<int> kinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 7};
    std::vector<Field> fields(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        fields[i].kind = kinds[i];
    fields[0].flag = true;
    fields[1].byte = 200;
    fields[2].small = -1234;
    fields[3].large = 0xDEADBEEF;
    fields[4].value = 3.5F;
    fields[5].vector = Vector3f(1.0F, -2.0F, 3.0F);
    fields[6].rotation = Quaternionf(0.0F, 0.6F, 0.0F, 0.8F);
    fields[7].view = NetworkViewID{2, 3, NetworkViewID::kSceneType};
    fields[8].text = "seed";
    fields[9].view = NetworkViewID{0, 70000, NetworkViewID::kAllocatedType};

    int written = 0;
    std::vector<uint8_t> previous;
    for (int seed = 0; seed < 3; ++seed)
    {
        for (int delta = 0; delta < 2; ++delta)
        {
            RakNet::BitStream stream;
            std::vector<uint8_t> state;
            BitstreamPacker packer(stream, delta ? &state : nullptr, previous.empty() ? nullptr : previous.data(), static_cast<int>(previous.size()), false);
            for (Field& field : fields)
                BitstreamFuzzInput::Serialize(packer, field);
            const std::string path = std::string(argv[1]) + "/packed-" + std::to_string(seed) + (delta ? "-delta" : "-full");
            if (!WriteFile(path, BitstreamFuzzInput::Compose(kinds, previous, stream.GetData(), stream.GetNumberOfBytesUsed())))
            {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            ++written;
            if (delta)
                previous = state;
        }
        fields[4].value += 1.0F;
        fields[5].vector.y += 0.005F;
        fields[8].text += "!";
    }
    std::printf("%d seeds\n", written);
    return 0;
}
