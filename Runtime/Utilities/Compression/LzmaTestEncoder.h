#pragma once
// Test helper: LZMA-encodes bytes into the layout the engine's decompressor
// reads (5 property bytes, then the stream; no size field, no end mark).
// Tests and benchmarks only: link LZMASDK. The engine has no LZMA compressor.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <lzma/LzmaEnc.h>

namespace lzmatest
{
    inline void* Alloc(void*, size_t size) { return malloc(size); }
    inline void Free(void*, void* address) { free(address); }

    inline std::vector<uint8_t> Encode(const void* data, size_t size, int level = 5)
    {
        ISzAlloc allocator = { Alloc, Free };
        CLzmaEncProps props;
        LzmaEncProps_Init(&props);
        props.level = level;
        props.dictSize = 1 << 20;
        std::vector<uint8_t> out(LZMA_PROPS_SIZE + size + size / 2 + 1024);
        SizeT propsSize = LZMA_PROPS_SIZE;
        SizeT destSize = out.size() - LZMA_PROPS_SIZE;
        if (LzmaEncode(out.data() + LZMA_PROPS_SIZE, &destSize, static_cast<const Byte*>(data), size, &props,
                       out.data(), &propsSize, 0, nullptr, &allocator, &allocator) != SZ_OK)
            return {};
        out.resize(LZMA_PROPS_SIZE + destSize);
        return out;
    }
}
