#include "Runtime/Graphics/ETC2Decompression.h"

#include <algorithm>

namespace
{
// Intensity modifiers of the individual and differential modes, by table
// number; the pixel index (most significant bit, least) picks a, b, -a, -b.
const int kETCModifiers[8][4] = {
    {2, 8, -2, -8}, {5, 17, -5, -17}, {9, 29, -9, -29}, {13, 42, -13, -42},
    {18, 60, -18, -60}, {24, 80, -24, -80}, {33, 106, -33, -106}, {47, 183, -47, -183},
};

// Paint-colour distances of the T and H modes.
const int kETCDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};

const int kEACModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12},
    {-2, -5, -8, -13, 1, 4, 7, 12}, {-2, -4, -6, -13, 1, 3, 5, 12},
    {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},
    {-2, -6, -8, -10, 1, 5, 7, 9}, {-2, -5, -8, -10, 1, 4, 7, 9},
    {-2, -4, -8, -10, 1, 3, 7, 9}, {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9}, {-1, -2, -3, -10, 0, 1, 2, 9},
    {-4, -6, -8, -9, 3, 5, 7, 8}, {-3, -5, -7, -9, 2, 4, 6, 8},
};

inline int Bits(uint64_t block, int low, int count)
{
    return int((block >> low) & ((uint64_t(1) << count) - 1));
}

inline uint8_t Clamp255(int value)
{
    return uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value));
}

inline int Extend4(int v) { return (v << 4) | v; }
inline int Extend5(int v) { return (v << 3) | (v >> 2); }
inline int Extend6(int v) { return (v << 2) | (v >> 4); }
inline int Extend7(int v) { return (v << 1) | (v >> 6); }

// The 2-bit pixel index of texel (x, y): indices run column by column, the
// least significant bits in bits 0-15 and the most significant in 16-31.
inline int PixelIndex(uint64_t block, int x, int y)
{
    const int i = x * 4 + y;
    return (Bits(block, 16 + i, 1) << 1) | Bits(block, i, 1);
}

inline void PutTexel(uint8_t* texel, int r, int g, int b, uint8_t alpha)
{
    texel[0] = Clamp255(r);
    texel[1] = Clamp255(g);
    texel[2] = Clamp255(b);
    texel[3] = alpha;
}

struct RGB { int r, g, b; };

// Writes four paint colours by pixel index (the T and H modes); a
// punch-through block without its opaque flag makes index 2 transparent black.
void WritePaintColors(uint64_t block, const RGB paint[4], bool transparentIndex2, uint8_t* destination, int destStride, int columns, int rows)
{
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
        {
            uint8_t* texel = destination + (size_t(y) * destStride + x) * 4;
            const int index = PixelIndex(block, x, y);
            if (transparentIndex2 && index == 2)
                PutTexel(texel, 0, 0, 0, 0);
            else
                PutTexel(texel, paint[index].r, paint[index].g, paint[index].b, 255);
        }
}

void DecodeTMode(uint64_t block, bool transparentIndex2, uint8_t* destination, int destStride, int columns, int rows)
{
    const RGB c1 = {Extend4((Bits(block, 59, 2) << 2) | Bits(block, 56, 2)), Extend4(Bits(block, 52, 4)), Extend4(Bits(block, 48, 4))};
    const RGB c2 = {Extend4(Bits(block, 44, 4)), Extend4(Bits(block, 40, 4)), Extend4(Bits(block, 36, 4))};
    const int d = kETCDistances[(Bits(block, 34, 2) << 1) | Bits(block, 32, 1)];
    const RGB paint[4] = {c1, {c2.r + d, c2.g + d, c2.b + d}, c2, {c2.r - d, c2.g - d, c2.b - d}};
    WritePaintColors(block, paint, transparentIndex2, destination, destStride, columns, rows);
}

void DecodeHMode(uint64_t block, bool transparentIndex2, uint8_t* destination, int destStride, int columns, int rows)
{
    const int r1 = Bits(block, 59, 4);
    const int g1 = (Bits(block, 56, 3) << 1) | Bits(block, 52, 1);
    const int b1 = (Bits(block, 51, 1) << 3) | Bits(block, 47, 3);
    const int r2 = Bits(block, 43, 4);
    const int g2 = Bits(block, 39, 4);
    const int b2 = Bits(block, 35, 4);
    // The order of the two base colours carries the distance index's lowest bit.
    const int lowBit = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
    const int d = kETCDistances[(Bits(block, 34, 1) << 2) | (Bits(block, 32, 1) << 1) | lowBit];
    const RGB c1 = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const RGB c2 = {Extend4(r2), Extend4(g2), Extend4(b2)};
    const RGB paint[4] = {{c1.r + d, c1.g + d, c1.b + d}, {c1.r - d, c1.g - d, c1.b - d},
                          {c2.r + d, c2.g + d, c2.b + d}, {c2.r - d, c2.g - d, c2.b - d}};
    WritePaintColors(block, paint, transparentIndex2, destination, destStride, columns, rows);
}

void DecodePlanarMode(uint64_t block, uint8_t* destination, int destStride, int columns, int rows)
{
    const int ro = Extend6(Bits(block, 57, 6));
    const int go = Extend7((Bits(block, 56, 1) << 6) | Bits(block, 49, 6));
    const int bo = Extend6((Bits(block, 48, 1) << 5) | (Bits(block, 43, 2) << 3) | Bits(block, 39, 3));
    const int rh = Extend6((Bits(block, 34, 5) << 1) | Bits(block, 32, 1));
    const int gh = Extend7(Bits(block, 25, 7));
    const int bh = Extend6(Bits(block, 19, 6));
    const int rv = Extend6(Bits(block, 13, 6));
    const int gv = Extend7(Bits(block, 6, 7));
    const int bv = Extend6(Bits(block, 0, 6));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            PutTexel(destination + (size_t(y) * destStride + x) * 4,
                     (x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2,
                     (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2,
                     (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2, 255);
}

// Two sub-blocks of 2 x 4 (flip clear) or 4 x 2 (flip set) texels, each a base
// colour with a row of intensity modifiers.
void DecodeSubBlocks(uint64_t block, const RGB base[2], bool transparentIndex2, uint8_t* destination, int destStride, int columns, int rows)
{
    const bool flip = Bits(block, 32, 1) != 0;
    const int tables[2] = {Bits(block, 37, 3), Bits(block, 34, 3)};
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
        {
            uint8_t* texel = destination + (size_t(y) * destStride + x) * 4;
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int index = PixelIndex(block, x, y);
            if (transparentIndex2 && index == 2)
            {
                PutTexel(texel, 0, 0, 0, 0);
                continue;
            }
            // Without the opaque flag a punch-through index 0 keeps the base colour.
            const int modifier = (transparentIndex2 && index == 0) ? 0 : kETCModifiers[tables[sub]][index];
            PutTexel(texel, base[sub].r + modifier, base[sub].g + modifier, base[sub].b + modifier, 255);
        }
}

template <void Decode(uint8_t*, const uint8_t*, int, int, int)>
void DecompressBlocks(uint8_t* destination, const uint8_t* source, int width, int height, int destWidth, int destHeight, int blockBytes)
{
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    for (int by = 0; by < blocksY; ++by)
    {
        const int rows = std::min(4, destHeight - by * 4);
        for (int bx = 0; bx < blocksX; ++bx, source += blockBytes)
        {
            const int columns = std::min(4, destWidth - bx * 4);
            if (rows <= 0 || columns <= 0)
                continue;
            Decode(destination + (size_t(by) * 4 * destWidth + size_t(bx) * 4) * 4, source, destWidth, columns, rows);
        }
    }
}

inline uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void DecodeRGB8(uint8_t* destination, const uint8_t* source, int stride, int columns, int rows)
{
    DecompressETC2ColorBlock(ReadBigEndian64(source), false, destination, stride, columns, rows);
}

void DecodeRGB8A1(uint8_t* destination, const uint8_t* source, int stride, int columns, int rows)
{
    DecompressETC2ColorBlock(ReadBigEndian64(source), true, destination, stride, columns, rows);
}

void DecodeRGBA8(uint8_t* destination, const uint8_t* source, int stride, int columns, int rows)
{
    DecompressETC2ColorBlock(ReadBigEndian64(source + 8), false, destination, stride, columns, rows);
    DecompressEAC8Block(ReadBigEndian64(source), destination, stride, columns, rows);
}
} // namespace

void DecompressETC2ColorBlock(uint64_t block, bool punchThrough, uint8_t* destination, int destStride, int columns, int rows)
{
    const bool differential = Bits(block, 33, 1) != 0;
    // A punch-through block is always read in the differential layout; its
    // differential bit says whether the block is opaque.
    const bool transparentIndex2 = punchThrough && !differential;
    if (!differential && !punchThrough)
    {
        const RGB base[2] = {
            {Extend4(Bits(block, 60, 4)), Extend4(Bits(block, 52, 4)), Extend4(Bits(block, 44, 4))},
            {Extend4(Bits(block, 56, 4)), Extend4(Bits(block, 48, 4)), Extend4(Bits(block, 40, 4))},
        };
        DecodeSubBlocks(block, base, false, destination, destStride, columns, rows);
        return;
    }
    // Signed 3-bit deltas; a second colour outside 0-31 selects another mode.
    const int r = Bits(block, 59, 5), g = Bits(block, 51, 5), b = Bits(block, 43, 5);
    const int r2 = r + ((Bits(block, 56, 3) ^ 4) - 4);
    const int g2 = g + ((Bits(block, 48, 3) ^ 4) - 4);
    const int b2 = b + ((Bits(block, 40, 3) ^ 4) - 4);
    if (r2 < 0 || r2 > 31)
        DecodeTMode(block, transparentIndex2, destination, destStride, columns, rows);
    else if (g2 < 0 || g2 > 31)
        DecodeHMode(block, transparentIndex2, destination, destStride, columns, rows);
    else if (b2 < 0 || b2 > 31)
        DecodePlanarMode(block, destination, destStride, columns, rows);
    else
    {
        const RGB base[2] = {{Extend5(r), Extend5(g), Extend5(b)}, {Extend5(r2), Extend5(g2), Extend5(b2)}};
        DecodeSubBlocks(block, base, transparentIndex2, destination, destStride, columns, rows);
    }
}

void DecompressEAC8Block(uint64_t block, uint8_t* destination, int destStride, int columns, int rows)
{
    const int base = Bits(block, 56, 8);
    const int multiplier = Bits(block, 52, 4);
    const int* modifiers = kEACModifiers[Bits(block, 48, 4)];
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            destination[(size_t(y) * destStride + x) * 4 + 3] = Clamp255(base + modifiers[Bits(block, 45 - 12 * x - 3 * y, 3)] * multiplier);
}

size_t CalculateETCImageSize(int width, int height, int blockBytes)
{
    if (width <= 0 || height <= 0)
        return 0;
    return size_t((width + 3) / 4) * size_t((height + 3) / 4) * size_t(blockBytes);
}

void DecompressETC2_RGB8(uint8_t* destination, const uint8_t* source, int width, int height, int destWidth, int destHeight)
{
    DecompressBlocks<DecodeRGB8>(destination, source, width, height, destWidth, destHeight, 8);
}

void DecompressETC2_RGB8_A1(uint8_t* destination, const uint8_t* source, int width, int height, int destWidth, int destHeight)
{
    DecompressBlocks<DecodeRGB8A1>(destination, source, width, height, destWidth, destHeight, 8);
}

void DecompressETC2_RGBA8(uint8_t* destination, const uint8_t* source, int width, int height, int destWidth, int destHeight)
{
    DecompressBlocks<DecodeRGBA8>(destination, source, width, height, destWidth, destHeight, 16);
}
