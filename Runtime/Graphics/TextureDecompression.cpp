#include "Runtime/Graphics/TextureDecompression.h"

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/ETC2Decompression.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Word.h"

#include <astcenc.h>

#include <algorithm>
#include <cstring>

// Position of block (x, y) in the twiddled order: row bits in the even
// positions, column bits in the odd ones, up to the smaller grid dimension;
// the rest of the larger coordinate goes above.
uint32_t TwiddlePVRTCBlockIndex(uint32_t blocksX, uint32_t blocksY, uint32_t x, uint32_t y)
{
    const uint32_t smaller = std::min(blocksX, blocksY);
    uint32_t rest = blocksY < blocksX ? x : y;
    uint32_t twiddled = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < smaller; bit <<= 1, ++shift)
    {
        if (y & bit)
            twiddled |= 1u << (2 * shift);
        if (x & bit)
            twiddled |= 1u << (2 * shift + 1);
    }
    return twiddled | ((rest >> shift) << (2 * shift));
}

std::atomic<bool> ASTCCodec::codec_initialized{false};
Mutex ASTCCodec::lock;

namespace
{
inline bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// ---- PVRTC ----------------------------------------------------------------

struct PVRTCColor
{
    int r, g, b, a;  // red, green and blue in 5 bits, alpha in 4
};

struct PVRTCBlock
{
    uint32_t modulation;
    uint32_t color;
};

inline uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

// Colours A (bits 1-15 of the colour word) and B (bits 16-31), widened by bit
// replication to red, green and blue in 5 bits and alpha in 4.
void Unpack5554Colour(const PVRTCBlock& block, PVRTCColor colors[2])
{
    const uint32_t a = block.color & 0xFFFF;
    const uint32_t b = block.color >> 16;
    if (a & 0x8000)
        colors[0] = {int((a >> 10) & 0x1F), int((a >> 5) & 0x1F), int(((a >> 1) & 0xF) << 1 | ((a >> 1) & 0xF) >> 3), 0xF};
    else
    {
        const int r = (a >> 8) & 0xF, g = (a >> 4) & 0xF, bl = (a >> 1) & 0x7;
        colors[0] = {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (bl << 2) | (bl >> 1), int((a >> 12) & 0x7) << 1};
    }
    if (b & 0x8000)
        colors[1] = {int((b >> 10) & 0x1F), int((b >> 5) & 0x1F), int(b & 0x1F), 0xF};
    else
    {
        const int r = (b >> 8) & 0xF, g = (b >> 4) & 0xF, bl = b & 0xF;
        colors[1] = {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (bl << 1) | (bl >> 3), int((b >> 12) & 0x7) << 1};
    }
}

const int kRepVals0[4] = {0, 3, 5, 8};
// Modulation of a punch-through texel: 10 above its weight.
const int kPunchThrough = 10;

// Modulation of a 2 x 2 block neighbourhood, [x][y]: weights at 4 bpp,
// indices into kRepVals0 at 2 bpp, with each texel's mode.
struct PVRTCModulation
{
    int values[16][8];
    int modes[16][8];
};

void UnpackModulation(const PVRTCBlock& block, int offsetX, int offsetY, bool twoBpp, PVRTCModulation& out)
{
    uint32_t bits = block.modulation;
    int mode = block.color & 1;
    if (twoBpp)
    {
        if (mode)
        {
            // Interpolated: the first stored texel's low bit says whether the
            // others are averaged from neighbours in one direction, and the
            // eleventh's which one; both take the high bit in its place.
            if (bits & 1)
            {
                mode = (bits & (1u << 20)) ? 3 : 2;
                bits = (bits & (1u << 21)) ? bits | (1u << 20) : bits & ~(1u << 20);
            }
            bits = (bits & 2) ? bits | 1 : bits & ~1u;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    out.modes[x + offsetX][y + offsetY] = mode;
                    if (((x ^ y) & 1) == 0)
                    {
                        out.values[x + offsetX][y + offsetY] = bits & 3;
                        bits >>= 2;
                    }
                }
        }
        else
        {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x, bits >>= 1)
                {
                    // Kept as the index of weight 8 or 0, so that an
                    // interpolating neighbour block reads it like its own.
                    out.modes[x + offsetX][y + offsetY] = 0;
                    out.values[x + offsetX][y + offsetY] = (bits & 1) ? 3 : 0;
                }
        }
        return;
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x, bits >>= 2)
        {
            const int index = bits & 3;
            int value = kRepVals0[index];
            if (mode)
                value = index == 0 ? 0 : (index == 1 ? 4 : (index == 2 ? 4 + kPunchThrough : 8));
            out.values[x + offsetX][y + offsetY] = value;
            out.modes[x + offsetX][y + offsetY] = 0;
        }
}

int ModulationAt(const PVRTCModulation& m, int x, int y, bool twoBpp)
{
    if (!twoBpp)
        return m.values[x][y];
    if (m.modes[x][y] == 0 || ((x ^ y) & 1) == 0)
        return kRepVals0[m.values[x][y]];
    switch (m.modes[x][y])
    {
        case 1:
            return (kRepVals0[m.values[x][y - 1]] + kRepVals0[m.values[x][y + 1]] + kRepVals0[m.values[x - 1][y]] + kRepVals0[m.values[x + 1][y]] + 2) / 4;
        case 2:
            return (kRepVals0[m.values[x - 1][y]] + kRepVals0[m.values[x + 1][y]] + 1) / 2;
        default:
            return (kRepVals0[m.values[x][y - 1]] + kRepVals0[m.values[x][y + 1]] + 1) / 2;
    }
}

// Bilinear interpolation of one colour of the four block centres P, Q
// (right), R (below), S (below right) over a block's texels, widened to 8 bits.
void InterpolateColoursPVRTC(const PVRTCColor& p, const PVRTCColor& q, const PVRTCColor& r, const PVRTCColor& s,
                             bool twoBpp, int out[32][4])
{
    const int blockWidth = twoBpp ? 8 : 4;
    const int pc[4] = {p.r, p.g, p.b, p.a}, qc[4] = {q.r, q.g, q.b, q.a};
    const int rc[4] = {r.r, r.g, r.b, r.a}, sc[4] = {s.r, s.g, s.b, s.a};
    for (int c = 0; c < 4; ++c)
    {
        for (int x = 0; x < blockWidth; ++x)
        {
            const int top = pc[c] * blockWidth + x * (qc[c] - pc[c]);
            const int bottom = rc[c] * blockWidth + x * (sc[c] - rc[c]);
            for (int y = 0; y < 4; ++y)
            {
                const int sum = 4 * top + y * (bottom - top);
                int value;
                if (twoBpp)
                    value = c < 3 ? (sum >> 7) + (sum >> 2) : (sum >> 5) + (sum >> 1);
                else
                    value = c < 3 ? (sum >> 6) + (sum >> 1) : (sum >> 4) + sum;
                out[y * blockWidth + x][c] = value;
            }
        }
    }
}

struct PVRTCGrid
{
    int blocksX, blocksY, blockWidth;
};

bool GetPVRTCGrid(int width, int height, bool twoBpp, PVRTCGrid& grid)
{
    grid.blockWidth = twoBpp ? 8 : 4;
    if (width <= 0 || height <= 0)
        return false;
    grid.blocksX = std::max(2, width / grid.blockWidth);
    grid.blocksY = std::max(2, height / 4);
    // The twiddled order only covers power-of-two grids, and the image must lie inside its grid.
    return IsPowerOfTwo(grid.blocksX) && IsPowerOfTwo(grid.blocksY) && width <= grid.blocksX * grid.blockWidth && height <= grid.blocksY * 4;
}

void DecompressPVRTC(const uint8_t* source, const PVRTCGrid& grid, int width, int height, int destWidth, int destHeight,
                     uint8_t* destination, bool twoBpp)
{
    const int blockWidth = grid.blockWidth;
    const int gridWidth = grid.blocksX * blockWidth, gridHeight = grid.blocksY * 4;
    const int outWidth = std::min(width, destWidth), outHeight = std::min(height, destHeight);
    auto readBlock = [&](int x, int y) {
        const uint8_t* bytes = source + size_t(TwiddlePVRTCBlockIndex(grid.blocksX, grid.blocksY, x, y)) * 8;
        return PVRTCBlock{ReadLittleEndian32(bytes), ReadLittleEndian32(bytes + 4)};
    };
    PVRTCModulation modulation = {};
    int colorsA[32][4], colorsB[32][4];
    for (int by = 0; by < grid.blocksY; ++by)
    {
        const int nextY = (by + 1) % grid.blocksY;
        for (int bx = 0; bx < grid.blocksX; ++bx)
        {
            const int nextX = (bx + 1) % grid.blocksX;
            const PVRTCBlock blocks[4] = {readBlock(bx, by), readBlock(nextX, by), readBlock(bx, nextY), readBlock(nextX, nextY)};
            PVRTCColor colors[4][2];
            for (int i = 0; i < 4; ++i)
            {
                Unpack5554Colour(blocks[i], colors[i]);
                UnpackModulation(blocks[i], (i & 1) * blockWidth, (i >> 1) * 4, twoBpp, modulation);
            }
            InterpolateColoursPVRTC(colors[0][0], colors[1][0], colors[2][0], colors[3][0], twoBpp, colorsA);
            InterpolateColoursPVRTC(colors[0][1], colors[1][1], colors[2][1], colors[3][1], twoBpp, colorsB);
            // The neighbourhood covers the texels from P's centre to S's.
            for (int y = 0; y < 4; ++y)
            {
                const int ty = (by * 4 + y + 2) % gridHeight;
                if (ty >= outHeight)
                    continue;
                for (int x = 0; x < blockWidth; ++x)
                {
                    const int tx = (bx * blockWidth + x + blockWidth / 2) % gridWidth;
                    if (tx >= outWidth)
                        continue;
                    int weight = ModulationAt(modulation, x + blockWidth / 2, y + 2, twoBpp);
                    const bool transparent = weight > kPunchThrough;
                    if (transparent)
                        weight -= kPunchThrough;
                    const int* a = colorsA[y * blockWidth + x];
                    const int* b = colorsB[y * blockWidth + x];
                    uint8_t* texel = destination + (size_t(ty) * destWidth + tx) * 4;
                    for (int c = 0; c < 4; ++c)
                        texel[c] = uint8_t(((b[c] - a[c]) * weight + a[c] * 8) >> 3);
                    if (transparent)
                        texel[3] = 0;
                }
            }
        }
    }
}

// ---- ASTC -----------------------------------------------------------------

const int kASTCFootprints[6] = {4, 5, 6, 8, 10, 12};
astcenc_config s_ASTCConfigs[6];

// A context decodes one image at a time: each thread keeps its own per footprint.
struct ASTCThreadContexts
{
    astcenc_context* contexts[6] = {};
    ~ASTCThreadContexts()
    {
        for (astcenc_context* context : contexts)
            if (context)
                astcenc_context_free(context);
    }
};
thread_local ASTCThreadContexts t_ASTCContexts;

int ASTCFootprintIndex(int format)
{
    return (format - kTexFormatASTC_RGB_4x4) % 6;
}

size_t ASTCImageSize(int width, int height, int footprint)
{
    return size_t((width + footprint - 1) / footprint) * size_t((height + footprint - 1) / footprint) * 16;
}

void DecompressASTC(const uint8_t* source, int width, int height, int destWidth, int destHeight, uint8_t* destination, int footprintIndex)
{
    ASTCCodec::EnsureInitialized();
    astcenc_context*& context = t_ASTCContexts.contexts[footprintIndex];
    if (!context && astcenc_context_alloc(&s_ASTCConfigs[footprintIndex], 1, &context) != ASTCENC_SUCCESS)
    {
        context = nullptr;
        astc_codec_internal_error(__FILE__, __LINE__);
        return;
    }
    // A destination of the image's row length takes the texels directly;
    // otherwise they go through an image of the level's size.
    const bool direct = destWidth == width && destHeight >= height;
    dynamic_array<uint8_t> image(kMemTexture);
    uint8_t* pixels = destination;
    if (!direct)
    {
        if (!image.resize_uninitialized(size_t(width) * height * 4))
        {
            astc_codec_internal_error(__FILE__, __LINE__);
            return;
        }
        pixels = image.data();
    }
    void* slices[1] = {pixels};
    astcenc_image decoded = {unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    const astcenc_error status = astcenc_decompress_image(context, source, ASTCImageSize(width, height, kASTCFootprints[footprintIndex]), &decoded, &identity, 0);
    astcenc_decompress_reset(context);
    if (status != ASTCENC_SUCCESS)
    {
        // Only printed; the destination keeps what it had rather than an undecoded buffer.
        astc_codec_internal_error(__FILE__, __LINE__);
        return;
    }
    if (direct)
        return;
    const int rows = std::min(height, destHeight);
    const size_t rowBytes = size_t(std::min(width, destWidth)) * 4;
    for (int y = 0; y < rows; ++y)
        memcpy(destination + size_t(y) * destWidth * 4, pixels + size_t(y) * width * 4, rowBytes);
}
} // namespace

void astc_codec_internal_error(const char* file, unsigned int line)
{
    printf_console("ASTCenc: Internal error: File=%s Line=%d\n", file, int(line));
}

void ASTCCodec::EnsureInitialized()
{
    if (codec_initialized.load(std::memory_order_acquire))
        return;
    Mutex::AutoLock locked(lock);
    if (codec_initialized.load(std::memory_order_relaxed))
        return;
    for (int i = 0; i < 6; ++i)
        if (astcenc_config_init(ASTCENC_PRF_LDR, kASTCFootprints[i], kASTCFootprints[i], 1, ASTCENC_PRE_FASTEST,
                                ASTCENC_FLG_DECOMPRESS_ONLY, &s_ASTCConfigs[i]) != ASTCENC_SUCCESS)
            astc_codec_internal_error(__FILE__, __LINE__);
    codec_initialized.store(true, std::memory_order_release);
}

bool NeedToDecompressTextureFormat(TextureFormat format)
{
    return IsCompressedTextureFormat(format) && !GetGraphicsCaps().supportsTextureFormat[format];
}

void PrintWarningAboutDecompressingTexture(TextureFormat format)
{
    const char* family = nullptr;
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        family = "DXT";
    else if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        family = "PVRTC";
    else if (format == kTexFormatETC_RGB4)
        family = "ETC";
    else if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        family = "ATC";
    else if (format >= kTexFormatEAC_R && format <= kTexFormatEAC_RG_SIGNED)
        family = "EAC";
    else if (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8)
        family = "ETC2";
    else if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12)
        family = "ASTC";
    else if (format == kTexFormatCrunched28 || format == kTexFormatCrunched29)
        family = "Crunch";
    if (family)
        printf_console("WARNING: %s texture format is not supported, decompressing texture\n", family);
    else
        printf_console("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n", int(format));
}

size_t GetDecompressionSourceSize(TextureFormat format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
        {
            PVRTCGrid grid;
            if (!GetPVRTCGrid(width, height, format <= kTexFormatPVRTC_RGBA2, grid))
                return 0;
            return size_t(grid.blocksX) * size_t(grid.blocksY) * 8;
        }
        case kTexFormatETC_RGB4:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
            return CalculateETCImageSize(width, height, 8);
        case kTexFormatETC2_RGBA8:
            return CalculateETCImageSize(width, height, 16);
        default:
            if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12)
                return ASTCImageSize(width, height, kASTCFootprints[ASTCFootprintIndex(format)]);
            return 0;
    }
}

bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const uint8_t* source,
                                   int destWidth, int destHeight, uint8_t* destination)
{
    if (GetDecompressionSourceSize(format, width, height) == 0)
    {
        // A PVRTC size outside its power-of-two block grid has no layout to read.
        if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
            ErrorString(Format("PVRTC image size %dx%d is not a power of two", width, height).c_str());
        return false;
    }
    if (destWidth <= 0 || destHeight <= 0)
        return true;
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
        {
            const bool twoBpp = format <= kTexFormatPVRTC_RGBA2;
            PVRTCGrid grid;
            GetPVRTCGrid(width, height, twoBpp, grid);
            DecompressPVRTC(source, grid, width, height, destWidth, destHeight, destination, twoBpp);
            return true;
        }
        case kTexFormatETC_RGB4:
        case kTexFormatETC2_RGB:
            DecompressETC2_RGB8(destination, source, width, height, destWidth, destHeight);
            return true;
        case kTexFormatETC2_RGBA1:
            DecompressETC2_RGB8_A1(destination, source, width, height, destWidth, destHeight);
            return true;
        case kTexFormatETC2_RGBA8:
            DecompressETC2_RGBA8(destination, source, width, height, destWidth, destHeight);
            return true;
        default:
            DecompressASTC(source, width, height, destWidth, destHeight, destination, ASTCFootprintIndex(format));
            return true;
    }
}

bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                                   int destWidth, int destHeight, uint8_t* destination)
{
    const size_t needed = GetDecompressionSourceSize(format, width, height);
    if (needed != 0 && sourceSize < needed)
    {
        ErrorString(Format("Compressed texture data is truncated: %zu bytes for a %dx%d image of format %d, which needs %zu",
                           sourceSize, width, height, int(format), needed).c_str());
        return false;
    }
    return DecompressNativeTextureFormat(format, width, height, source, destWidth, destHeight, destination);
}

bool DecompressNativeTextureFormatWithMipLevel(TextureFormat format, int width, int height, int /*mipLevel*/, const uint8_t* source,
                                               int destWidth, int destHeight, uint8_t* destination)
{
    return DecompressNativeTextureFormat(format, width, height, source, destWidth, destHeight, destination);
}
