#include "Platform/Guid/PlatformGuid.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

bool PlatformCreateUUIDBytes(uint8_t bytes[16])
{
    size_t filled = 0;
    while (filled < 16)
    {
        ssize_t got = getrandom(bytes + filled, 16 - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            std::memset(bytes, 0, 16);
            return false;
        }
        filled += (size_t)got;
    }
    // Version 4 in the high nibble of byte 6, RFC 4122 variant in byte 8.
    bytes[6] = (uint8_t)((bytes[6] & 0x0F) | 0x40);
    bytes[8] = (uint8_t)((bytes[8] & 0x3F) | 0x80);
    return true;
}
