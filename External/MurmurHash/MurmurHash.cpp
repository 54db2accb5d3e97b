#include "External/MurmurHash/MurmurHash.h"

#include <cstring>

namespace
{
    inline uint64_t ReadLE64(const unsigned char* p)
    {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    }

    inline uint32_t ReadLE32(const unsigned char* p)
    {
        return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    }

    const uint32_t kM2A = 0x5BD1E995;

    inline void Mix2A(uint32_t& h, uint32_t k)
    {
        k *= kM2A;
        k ^= k >> 24;
        k *= kM2A;
        h = (h * kM2A) ^ k;
    }
}

uint64_t MurmurHash64A(const void* key, int len, uint64_t seed)
{
    const uint64_t m = 0xC6A4A7935BD1E995ULL;
    const int r = 47;
    if (len < 0)
        len = 0;
    uint64_t h = seed ^ ((uint64_t)len * m);

    const unsigned char* data = static_cast<const unsigned char*>(key);
    const unsigned char* end = data + (len / 8) * 8;
    for (; data != end; data += 8)
    {
        uint64_t k = ReadLE64(data);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }

    switch (len & 7)
    {
        case 7: h ^= (uint64_t)data[6] << 48; [[fallthrough]];
        case 6: h ^= (uint64_t)data[5] << 40; [[fallthrough]];
        case 5: h ^= (uint64_t)data[4] << 32; [[fallthrough]];
        case 4: h ^= (uint64_t)data[3] << 24; [[fallthrough]];
        case 3: h ^= (uint64_t)data[2] << 16; [[fallthrough]];
        case 2: h ^= (uint64_t)data[1] << 8; [[fallthrough]];
        case 1: h ^= (uint64_t)data[0];
                h *= m;
    }

    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

uint32_t MurmurHash2A(const void* key, int len, uint32_t seed)
{
    if (len < 0)
        len = 0;
    const uint32_t length = (uint32_t)len;
    const unsigned char* data = static_cast<const unsigned char*>(key);
    uint32_t h = seed;

    while (len >= 4)
    {
        Mix2A(h, ReadLE32(data));
        data += 4;
        len -= 4;
    }

    uint32_t t = 0;
    switch (len)
    {
        case 3: t ^= (uint32_t)data[2] << 16; [[fallthrough]];
        case 2: t ^= (uint32_t)data[1] << 8; [[fallthrough]];
        case 1: t ^= data[0];
    }

    Mix2A(h, t);
    Mix2A(h, length);

    h ^= h >> 13;
    h *= kM2A;
    h ^= h >> 15;
    return h;
}
