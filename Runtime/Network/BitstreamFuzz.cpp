// Any bytes as a schema of fields, a previous pack state and a bit stream:
// raw stream reads, the packer's four modes against that previous state,
// view ids and strings. Reading must never fail unsafely, and what was read,
// written again, must read back the same (with the same new pack state).
#include <cstdlib>
#include <cstring>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/StringCompressor.h"
#include "Runtime/Network/BitstreamFuzzInput.h"

namespace
{
    using BitstreamFuzzInput::Field;

    void Check(bool condition)
    {
        if (!condition)
            std::abort();
    }

    bool SameBits(const Field& a, const Field& b)
    {
        return a.flag == b.flag && a.byte == b.byte && a.small == b.small && a.large == b.large && std::memcmp(&a.value, &b.value, sizeof(a.value)) == 0 &&
               std::memcmp(&a.vector, &b.vector, sizeof(a.vector)) == 0 && std::memcmp(&a.rotation, &b.rotation, sizeof(a.rotation)) == 0 &&
               a.view == b.view && a.text == b.text;
    }

    void PackerModes(std::vector<Field> fields, const uint8_t* previous, int previousSize, const uint8_t* payload, size_t payloadSize)
    {
        for (int delta = 0; delta < 2; ++delta)
        {
            // Read whatever the stream holds.
            RakNet::BitStream input(payload, static_cast<uint32_t>(payloadSize));
            std::vector<uint8_t> readState;
            BitstreamPacker reader(input, delta ? &readState : nullptr, previous, previousSize, true);
            for (Field& field : fields)
                BitstreamFuzzInput::Serialize(reader, field);
            Check(!delta || static_cast<size_t>(reader.GetWriteStatePosition()) == readState.size());

            // Write it again, read it back: the same values, the same pack state.
            RakNet::BitStream stream;
            std::vector<uint8_t> writtenState;
            BitstreamPacker writer(stream, delta ? &writtenState : nullptr, previous, previousSize, false);
            std::vector<Field> written = fields;
            for (Field& field : written)
                BitstreamFuzzInput::Serialize(writer, field);
            std::vector<Field> back = fields;
            for (Field& field : back)
                field = Field{field.kind};
            std::vector<uint8_t> backState;
            BitstreamPacker rereader(stream, delta ? &backState : nullptr, previous, previousSize, true);
            for (Field& field : back)
                BitstreamFuzzInput::Serialize(rereader, field);
            Check(rereader.ReadSucceeded());
            Check(stream.GetNumberOfUnreadBits() == 0);
            Check(backState == writtenState);
            if (!delta)
                for (size_t i = 0; i < fields.size(); ++i)
                    Check(SameBits(written[i], back[i]));
        }
    }

    void StreamReads(const uint8_t* payload, size_t payloadSize)
    {
        RakNet::BitStream stream(payload, static_cast<uint32_t>(payloadSize));
        for (int round = 0; round < 64 && stream.GetNumberOfUnreadBits() > 0; ++round)
        {
            const uint32_t before = stream.GetReadOffset();
            NetworkViewID id;
            if (id.Read(stream))
            {
                RakNet::BitStream again;
                Check(id.Write(again) > 0);
                NetworkViewID back;
                Check(back.Read(again) && back == id);
            }
            else
                Check(stream.GetReadOffset() == before && id == NetworkViewID::GetUnassigned());
            std::string text;
            if (!StringCompressor::Instance()->DecodeString(text, BitstreamPacker::kMaxStringCharacters, &stream))
                Check(text.empty());
            uint8_t bits[4];
            stream.ReadBits(bits, 1 + round % 29);
            bool bit;
            if (!stream.ReadBit(bit))
                break;
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t at = 0;
    const size_t count = data[at++] % 33;
    if (size < 1 + count + 2)
        return 0;
    std::vector<Field> fields(count);
    for (Field& field : fields)
        field.kind = data[at++] % BitstreamFuzzInput::kFieldKinds;
    size_t previousSize = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
    at += 2;
    if (previousSize > size - at)
        previousSize = size - at;
    const uint8_t* previous = data + at;
    at += previousSize;
    PackerModes(fields, previousSize > 0 ? previous : nullptr, static_cast<int>(previousSize), data + at, size - at);
    StreamReads(data + at, size - at);
    return 0;
}
