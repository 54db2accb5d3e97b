#pragma once
// The input of the bitstream fuzz target, shared with its seed writer:
//   byte 0        the number of fields n (taken modulo 33)
//   bytes 1..n    the kind of each field (modulo kFieldKinds)
//   2 bytes       the previous pack state's size p (little-endian, clamped to what is left)
//   p bytes       the previous pack state
//   the rest      the bit stream
// Fields: 0 bool, 1 unsigned char, 2 short, 3 unsigned int, 4 float, 5 vector,
// 6 quaternion, 7 view id, 8 string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"

namespace BitstreamFuzzInput
{
    constexpr int kFieldKinds = 9;
    constexpr float kTolerance = 0.01F;

    struct Field
    {
        int kind = 0;
        bool flag = false;
        unsigned char byte = 0;
        short small = 0;
        unsigned int large = 0;
        float value = 0.0F;
        Vector3f vector = Vector3f(0.0F, 0.0F, 0.0F);
        Quaternionf rotation = Quaternionf(0.0F, 0.0F, 0.0F, 1.0F);
        NetworkViewID view = NetworkViewID::GetUnassigned();
        std::string text;
    };

    inline void Serialize(BitstreamPacker& packer, Field& field)
    {
        switch (field.kind)
        {
            case 0: packer.Serialize(field.flag); break;
            case 1: packer.Serialize(field.byte); break;
            case 2: packer.Serialize(field.small); break;
            case 3: packer.Serialize(field.large); break;
            case 4: packer.Serialize(field.value, kTolerance); break;
            case 5: packer.Serialize(field.vector, kTolerance); break;
            case 6: packer.Serialize(field.rotation, kTolerance); break;
            case 7: packer.Serialize(field.view); break;
            default: packer.Serialize(field.text); break;
        }
    }

    inline std::vector<uint8_t> Compose(const std::vector<int>& kinds, const std::vector<uint8_t>& previous, const uint8_t* stream, size_t streamBytes)
    {
        std::vector<uint8_t> input;
        input.push_back(static_cast<uint8_t>(kinds.size()));
        for (int kind : kinds)
            input.push_back(static_cast<uint8_t>(kind));
        input.push_back(static_cast<uint8_t>(previous.size()));
        input.push_back(static_cast<uint8_t>(previous.size() >> 8));
        input.insert(input.end(), previous.begin(), previous.end());
        input.insert(input.end(), stream, stream + streamBytes);
        return input;
    }
}
