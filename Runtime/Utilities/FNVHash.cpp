#include "Runtime/Utilities/FNVHash.h"

uint32_t FNVHash(const char* text)
{
    uint32_t h = 0x811C9DC5u;
    if (text != nullptr)
    {
        for (const signed char* p = reinterpret_cast<const signed char*>(text); *p != 0; ++p)
            h = (h ^ (uint32_t)(int32_t)*p) * 0x01000193u;
    }
    h += h << 13;
    h ^= h >> 7;
    h += h << 3;
    h ^= h >> 17;
    h += h << 5;
    return h;
}
