// libFuzzer target: arbitrary bytes as a remote-notification payload (decoded
// into property-list values) and as response header text. Any crash, hang or
// sanitizer report is a fault, and so is a user info deeper than its cap or
// a header block that does not read back as the helper wrote it.
//
// Payload encoding, one value: a kind byte (mod 6: dictionary, array, string,
// data, date, number), then for containers a count byte (mod 16) and the
// elements (dictionaries: key, value pairs), for string and data a length
// byte and the bytes, for a date 8 bytes, for a number a code length byte
// (mod 3), the code and 8 bytes. Decoding stops at 64 levels and at the end
// of the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/PropertyList/PropertyList.h"
#include "PlatformDependent/iPhonePlayer/iPhoneRemoteNotification.h"
#include "Runtime/WebRequest/Helpers/HeaderHelper.h"

namespace
{
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t offset = 0;

    uint8_t Byte() { return offset < size ? data[offset++] : 0; }
    std::string Bytes(size_t count)
    {
        count = std::min(count, size - offset);
        std::string bytes(reinterpret_cast<const char*>(data + offset), count);
        offset += count;
        return bytes;
    }
    double Double()
    {
        std::string bytes = Bytes(8);
        bytes.resize(8, '\0');
        double value;
        memcpy(&value, bytes.data(), 8);
        return value;
    }
};

PropertyList Decode(Reader& reader, int depth)
{
    uint8_t kind = reader.Byte() % 6;
    if (depth >= 64 && kind < 2)
        kind = 2;
    switch (kind)
    {
        case 0:
        {
            PropertyList dictionary = PropertyList::Dictionary();
            for (int count = reader.Byte() % 16; count > 0 && reader.offset < reader.size; --count)
            {
                PropertyList key = Decode(reader, depth + 1);
                dictionary.Set(key, Decode(reader, depth + 1));
            }
            return dictionary;
        }
        case 1:
        {
            PropertyList array = PropertyList::Array();
            for (int count = reader.Byte() % 16; count > 0 && reader.offset < reader.size; --count)
                array.Append(Decode(reader, depth + 1));
            return array;
        }
        case 2: return PropertyList::String(reader.Bytes(reader.Byte()));
        case 3: return PropertyList::Data(reader.Bytes(reader.Byte()));
        case 4: return PropertyList::Date(reader.Double());
        default:
        {
            std::string code = reader.Bytes(reader.Byte() % 3);
            return PropertyList::Number(code, reader.Double());
        }
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader reader{data, size};
    PropertyList payload = Decode(reader, 0);
    iPhoneRemoteNotification notification(payload);
    if (const PropertyList* info = notification.GetUserInfo())
        if (info->GetDepth() > iPhoneRemoteNotification::kMaxUserInfoLevels)
            abort();

    HeaderHelper headers;
    headers.SetAllHeaders(reinterpret_cast<const char*>(data), size);
    std::string text = headers.GetAllHeaders();
    // What the helper writes, it reads back as it was.
    HeaderHelper again;
    again.SetAllHeaders(text.data(), text.size());
    if (again.GetAllHeaders() != text)
        abort();
    return 0;
}
