// A plain PVRTC 4-bit encoder: each block's colours A and B are the low and
// high corners of the bounding box of the 8 x 8 texels around it (the area
// its colours reach through the decoder's bilinear interpolation), clamped
// at the image's edges rather than wrapped, so that a texture that does not
// tile keeps tight colours in its edge blocks; each
// texel then takes the modulation (0, 3, 5 or 8 eighths) whose decoded colour
// is nearest. The decoding steps mirror the engine's software decoder.

#include <algorithm>

#include "Platform/Substance/SubstancePrivate.h"
#include "Runtime/Graphics/TextureDecompression.h"

namespace SubstanceDetail
{
namespace
{
    struct Color5554
    {
        int c[4]; // red, green, blue in 5 bits, alpha in 4
    };

    int Scale(int v, int maximum)
    {
        return (v * maximum + 127) / 255;
    }

    // Colour A (low half) or B (high half) of a block, as 16 bits.
    uint32_t PackColor(const uint8_t rgba[4], bool opaque, bool isB)
    {
        if (opaque)
        {
            const uint32_t r = Scale(rgba[0], 31), g = Scale(rgba[1], 31);
            const uint32_t b = isB ? Scale(rgba[2], 31) : Scale(rgba[2], 15) << 1;
            return 0x8000 | (r << 10) | (g << 5) | b;
        }
        const uint32_t a = Scale(rgba[3], 7), r = Scale(rgba[0], 15), g = Scale(rgba[1], 15);
        const uint32_t b = isB ? Scale(rgba[2], 15) : Scale(rgba[2], 7) << 1;
        return (a << 12) | (r << 8) | (g << 4) | b;
    }

    // The decoder's widening of a packed colour.
    Color5554 Unpack(uint32_t v, bool isB)
    {
        if (v & 0x8000)
        {
            const int b = isB ? int(v & 0x1F) : int(((v >> 1) & 0xF) << 1 | ((v >> 1) & 0xF) >> 3);
            return {{int((v >> 10) & 0x1F), int((v >> 5) & 0x1F), b, 0xF}};
        }
        const int r = (v >> 8) & 0xF, g = (v >> 4) & 0xF;
        int b;
        if (isB)
        {
            const int bl = v & 0xF;
            b = (bl << 1) | (bl >> 3);
        }
        else
        {
            const int bl = (v >> 1) & 0x7;
            b = (bl << 2) | (bl >> 1);
        }
        return {{(r << 1) | (r >> 3), (g << 1) | (g >> 3), b, int((v >> 12) & 0x7) << 1}};
    }

    const int kWeights[4] = {0, 3, 5, 8};
}

size_t PVRTC4Size(int width, int height)
{
    return size_t(std::max(width, 8)) * size_t(std::max(height, 8)) / 2;
}

void EncodePVRTC4(const uint8_t* rgba, int width, int height, uint8_t* destination)
{
    const int blocksX = std::max(2, width / 4), blocksY = std::max(2, height / 4);
    const int gridW = blocksX * 4, gridH = blocksY * 4;
    const size_t blocks = size_t(blocksX) * blocksY;
    std::vector<uint32_t> colors(blocks);
    std::vector<Color5554> colorA(blocks), colorB(blocks);
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            uint8_t lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
            for (int y = by * 4 - 2; y < by * 4 + 6; ++y)
                for (int x = bx * 4 - 2; x < bx * 4 + 6; ++x)
                {
                    const uint8_t* t = rgba + (size_t(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)) * 4;
                    for (int c = 0; c < 4; ++c)
                    {
                        lo[c] = std::min(lo[c], t[c]);
                        hi[c] = std::max(hi[c], t[c]);
                    }
                }
            const bool opaque = lo[3] == 255;
            const uint32_t a = PackColor(lo, opaque, false), b = PackColor(hi, opaque, true);
            const size_t i = size_t(by) * blocksX + bx;
            colors[i] = a | (b << 16); // bit 0 clear: the standard modulation
            colorA[i] = Unpack(a, false);
            colorB[i] = Unpack(b, true);
        }
    std::vector<uint32_t> modulation(blocks, 0);
    for (int ty = 0; ty < std::min(height, gridH); ++ty)
        for (int tx = 0; tx < std::min(width, gridW); ++tx)
        {
            // The decoder's neighbourhood: blocks P (top left), Q, R, S whose
            // centres surround the texel, and the texel's weights x, y in 0-3.
            const int px = (tx - 2 + gridW) % gridW, py = (ty - 2 + gridH) % gridH;
            const int bx = px / 4, by = py / 4, x = px % 4, y = py % 4;
            const size_t p = size_t(by) * blocksX + bx, q = size_t(by) * blocksX + (bx + 1) % blocksX;
            const size_t r = size_t((by + 1) % blocksY) * blocksX + bx, s = size_t((by + 1) % blocksY) * blocksX + (bx + 1) % blocksX;
            int decodedA[4], decodedB[4];
            for (int c = 0; c < 4; ++c)
            {
                auto widen = [&](const std::vector<Color5554>& col) {
                    const int top = col[p].c[c] * 4 + x * (col[q].c[c] - col[p].c[c]);
                    const int bottom = col[r].c[c] * 4 + x * (col[s].c[c] - col[r].c[c]);
                    const int sum = 4 * top + y * (bottom - top);
                    return c < 3 ? (sum >> 6) + (sum >> 1) : (sum >> 4) + sum;
                };
                decodedA[c] = widen(colorA);
                decodedB[c] = widen(colorB);
            }
            const uint8_t* t = rgba + (size_t(ty) * width + tx) * 4;
            int best = 0, bestError = 0x7FFFFFFF;
            for (int m = 0; m < 4; ++m)
            {
                int error = 0;
                for (int c = 0; c < 4; ++c)
                {
                    const int d = ((decodedB[c] - decodedA[c]) * kWeights[m] + decodedA[c] * 8) >> 3;
                    error += (d - t[c]) * (d - t[c]);
                }
                if (error < bestError)
                {
                    bestError = error;
                    best = m;
                }
            }
            const size_t own = size_t(ty / 4) * blocksX + tx / 4;
            modulation[own] |= uint32_t(best) << (2 * ((ty % 4) * 4 + tx % 4));
        }
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            const size_t i = size_t(by) * blocksX + bx;
            uint8_t* out = destination + size_t(TwiddlePVRTCBlockIndex(blocksX, blocksY, bx, by)) * 8;
            for (int k = 0; k < 4; ++k)
            {
                out[k] = uint8_t(modulation[i] >> (8 * k));
                out[4 + k] = uint8_t(colors[i] >> (8 * k));
            }
        }
}
}
