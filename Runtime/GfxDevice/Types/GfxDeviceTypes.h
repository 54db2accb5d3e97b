#pragma once
// The vocabulary that the graphics device and the code on both sides of it
// share: renderers, topologies, shader stages and vertex channels, the vertex
// layout records, the draw-call records and the binding of shader channels to
// vertex-program inputs. Header-only, below the device and the shader code.
//
// Threads: plain data.

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Math/Matrix4x4.h"  // TransformType: bit 2 flips the winding of a draw

class GfxBuffer;

// The back-end's description of one vertex layout (VertexDeclarationCache).
class VertexDeclaration
{
public:
    virtual ~VertexDeclaration() {}
};

// The rendering API a device draws with.
enum GfxDeviceRenderer
{
    kGfxRendererNone = 4,  // no device can be made
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17,
};

inline bool IsOpenGLESFamilyRenderer(int renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore;
}

enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Primitives drawn by n vertices or indices of one topology (integer division).
inline int GetPrimitiveCount(int n, GfxPrimitiveType topology)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return n / 3;
        case kPrimitiveTriangleStrip: return n - 2;
        case kPrimitiveQuads: return (n / 4) * 2;
        case kPrimitiveLines: return n / 2;
        case kPrimitiveLineStrip: return n - 1;
        case kPrimitivePoints: return n;
    }
    return 0;
}

enum GfxThreadingMode
{
    kGfxThreadingModeDirect = 0,
    kGfxThreadingModeThreaded = 1,
    kGfxThreadingModeNonThreaded = 2,
};

enum GfxDefaultVertexBufferType
{
    kDefaultVertexBufferColorPositionTexCoord = 0,  // missing colour, position and texture-coordinate channels
    kDefaultVertexBufferNormalTangent = 1,
    kDefaultVertexBufferTypeCount = 2,
};

// How a buffer's storage is used; the back-end names the values, this layer
// tells modes 1, 2 and 4 apart.
enum GfxBufferMode
{
    kGfxBufferModeImmutable = 0,
    kGfxBufferModeDynamic = 1,
    kGfxBufferModeCircular = 2,
    kGfxBufferModeStreamOut = 3,
    kGfxBufferModeDynamicExact = 4,
};

enum GfxBufferLabel
{
    kGfxBufferLabelDefault = 0,
    kGfxBufferLabelInternal = 1,
};

enum GfxBufferTarget
{
    kGfxBufferTargetVertex = 0,
    kGfxBufferTargetIndex = 1,
    kGfxBufferTargetCount = 2,
};

// The program stages.
enum ShaderType
{
    kShaderVertex = 0,
    kShaderFragment = 1,
    kShaderHull = 2,
    kShaderDomain = 3,
    kShaderGeometry = 4,
    kShaderCompute = 5,
    kShaderTypeCount = 6,
};

typedef int TextureID;          // 0 = none
typedef int ComputeBufferID;    // 0 = none

enum CullMode { kCullUnknown = -1, kCullOff = 0, kCullFront = 1, kCullBack = 2 };
enum TextureFilterMode { kTexFilterNearest = 0, kTexFilterBilinear = 1, kTexFilterTrilinear = 2 };
enum TextureWrapMode { kTexWrapRepeat = 0, kTexWrapClamp = 1 };
enum ShadowSamplingMode { kShadowSamplingCompareDepths = 0, kShadowSamplingRawDepth = 1, kShadowSamplingNone = 2 };
enum TextureUsageMode { kTexUsageNone = 0, kTexUsageLightmapRGBM = 1, kTexUsageNormalmapDXT5nm = 2 };
enum StereoscopicEye { kStereoscopicEyeLeft = 0, kStereoscopicEyeRight = 1 };
// How dynamic batching writes a mesh: renormalised normals and tangents, and
// the channels of the batch layout a mesh lacks, written with their defaults.
enum GfxTransformVerticesFlags
{
    kGfxTransformVerticesNone = 0,
    kGfxTransformVerticesNormalize = 1,
    kGfxTransformVerticesAddNormal = 2,
    kGfxTransformVerticesAddColor = 4,
    kGfxTransformVerticesAddTexCoord0 = 8,
    kGfxTransformVerticesAddTangent = 16,
};

// The device form of one bound texture (12 bytes).
struct GfxTextureParam
{
    TextureID textureID = 0;
    int16_t unit = 0;
    int16_t sampler = 0;
    int32_t dimension = 0;
};

// The program formats a shader variant may hold.
enum ShaderGpuProgramType
{
    kShaderGpuProgramUnknown = 0,
    kShaderGpuProgramGLES31AEP = 2,
    kShaderGpuProgramGLES31 = 3,
    kShaderGpuProgramGLES3 = 4,
    kShaderGpuProgramGLES = 5,
    kShaderGpuProgramGLCore32 = 6,
    kShaderGpuProgramGLCore41 = 7,
    kShaderGpuProgramGLCore43 = 8,
    kShaderGpuProgramMetalVS = 23,
    kShaderGpuProgramMetalFS = 24,
};

// ---------------------------------------------------------------- vertex layout

enum ShaderChannel
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,  // texture coordinate sets 0-3 are channels 3-6
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTexCoord2 = 5,
    kShaderChannelTexCoord3 = 6,
    kShaderChannelTangent = 7,
    kShaderChannelCount = 8,
};

enum
{
    kMaxVertexStreams = 4,
    kMaxTexCoordSets = 4,
};

// Component formats. A mesh stores the first four; the device also reads
// 32-bit integers (bone indices of GPU skinning).
enum VertexChannelFormat
{
    kChannelFormatFloat = 0,    // IEEE single
    kChannelFormatFloat16 = 1,  // IEEE half
    kChannelFormatColor = 2,    // unsigned normalised byte; the device always reads four (ColorRGBA32)
    kChannelFormatByte = 3,     // signed normalised byte
    kChannelFormatInt32 = 4,    // 32-bit signed integers, read as integers
};
enum { kVertexChannelMeshFormatCount = 4 };

// The upper-cased name of a channel: "VERTEX", "NORMAL", "COLOR", "TEXCOORD",
// "TEXCOORD1" to "TEXCOORD3", "TANGENT"; -1 for any other word.
inline ShaderChannel GetShaderChannelFromName(const std::string& name)
{
    static const char* const kNames[kShaderChannelCount] = { "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT" };
    std::string upper(name);
    for (char& c : upper)
        c = (char)std::toupper((unsigned char)c);
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (upper == kNames[i])
            return (ShaderChannel)i;
    return kShaderChannelNone;
}

// Where one channel's values lie in a vertex.
struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = kChannelFormatFloat;
    uint8_t dimension = 0;  // 0 = absent

    bool IsValid() const { return dimension != 0; }
    // Bytes of one vertex's value as the device reads it (a colour is always four bytes).
    int GetSize() const
    {
        switch (format)
        {
            case kChannelFormatColor: return 4;
            case kChannelFormatFloat16: return 2 * dimension;
            case kChannelFormatByte: return dimension;
            default: return 4 * dimension;
        }
    }
    bool operator==(const ChannelInfo& o) const { return stream == o.stream && offset == o.offset && format == o.format && dimension == o.dimension; }
};

// A vertex layout: the eight channels' places, ordered so that it can key a map.
struct VertexChannelsInfo
{
    ChannelInfo channels[kShaderChannelCount];

    VertexChannelsInfo() = default;
    explicit VertexChannelsInfo(const ChannelInfo (&from)[kShaderChannelCount]) { std::memcpy(channels, from, sizeof(channels)); }

    bool operator==(const VertexChannelsInfo& o) const { return std::memcmp(channels, o.channels, sizeof(channels)) == 0; }
    bool operator<(const VertexChannelsInfo& o) const { return std::memcmp(channels, o.channels, sizeof(channels)) < 0; }
    // The mask of the channels present.
    unsigned GetChannelMask() const
    {
        unsigned mask = 0;
        for (int i = 0; i < kShaderChannelCount; ++i)
            if (channels[i].IsValid())
                mask |= 1u << i;
        return mask;
    }
};

// One vertex stream: its channels, where it starts in the vertex block and
// the bytes of one vertex in it.
struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t stride = 0;

    bool operator==(const StreamInfo& o) const { return channelMask == o.channelMask && offset == o.offset && stride == o.stride; }
};

// Vertices in CPU memory: the layout, the streams (end to end in one buffer
// of bufferSize bytes) and the count; a description, not a copy of the bytes.
struct VertexBufferData
{
    VertexChannelsInfo channels;
    StreamInfo streams[kMaxVertexStreams];
    uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
    uint32_t vertexCount = 0;
};

// One vertex stream of a draw.
struct VertexStreamSource
{
    GfxBuffer* buffer = nullptr;
    uint32_t stride = 0;
};

// One draw over bound streams.
struct DrawBuffersRange
{
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t firstIndexByte = 0;   // into the index buffer
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;       // added to every index
    uint32_t firstVertex = 0;      // non-indexed draws
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 0;    // 0 = not instanced
};

// The buffers of one draw: an index buffer (may be null), up to four vertex
// streams (stream i of the declaration reads record i) and the declaration.
struct MeshBuffers
{
    GfxBuffer* indexBuffer = nullptr;
    int vertexStreamCount = 0;
    VertexStreamSource vertexStreams[kMaxVertexStreams];
    VertexDeclaration* vertexDecl = nullptr;
};

// ---------------------------------------------------------------- channel assignment

typedef int VertexComponent;  // a vertex-program input component, -1 = none
enum { kVertexCompCount = 28 };

// Which shader channel feeds which vertex-program input component.
struct ChannelAssigns
{
    uint32_t targetMask = 0;  // bit per bound component
    uint32_t sourceMask = 0;  // bit per shader channel in use
    int8_t channels[kVertexCompCount];

    ChannelAssigns() { std::memset(channels, -1, sizeof(channels)); }

    // The source mask gets the channel in every case; a component of -1 binds nothing.
    void Bind(ShaderChannel source, VertexComponent target)
    {
        if (target != -1)
        {
            channels[target] = (int8_t)source;
            targetMask |= 1u << target;
        }
        sourceMask |= 1u << source;
    }
    ShaderChannel GetSourceForTarget(VertexComponent target) const { return (ShaderChannel)channels[target]; }
    bool operator==(const ChannelAssigns& o) const
    {
        return targetMask == o.targetMask && sourceMask == o.sourceMask && std::memcmp(channels, o.channels, sizeof(channels)) == 0;
    }
};

// ---------------------------------------------------------------- render-state descriptions
// Plain records (zero them with = {}), compared field by field when a device interns them.

// BlendMode: 0 zero, 1 one, 2 destination colour, 3 source colour, 4 one
// minus destination colour, 5 source alpha, 6 one minus source colour, 7
// destination alpha, 8 one minus destination alpha, 9 source alpha saturate,
// 10 one minus source alpha. BlendOp: 0 add, 1 subtract, 2 reverse subtract,
// 3 min, 4 max, 5-20 logical operations, 21-35 the advanced equations.
struct GfxBlendState
{
    uint32_t renderTargetWriteMask;  // bit 3 red, 2 green, 1 blue, 0 alpha; 15 all
    uint8_t srcBlend;
    uint8_t dstBlend;
    uint8_t srcBlendAlpha;
    uint8_t dstBlendAlpha;
    uint8_t blendOp;
    uint8_t blendOpAlpha;
    bool alphaToMask;
};

// CompareFunction: 0 disabled, 1 never, 2 less, 3 equal, 4 less-equal, 5
// greater, 6 not-equal, 7 greater-equal, 8 always.
struct GfxDepthState
{
    bool depthWrite;
    uint8_t depthFunc;
};

struct GfxRasterState
{
    int32_t cullMode;  // CullMode
    int32_t depthBias;
    float slopeScaledDepthBias;
};

// StencilOp: 0 keep, 1 zero, 2 replace, 3 increment-saturate, 4
// decrement-saturate, 5 invert, 6 increment-wrap, 7 decrement-wrap.
struct GfxStencilState
{
    bool stencilEnable;
    uint8_t readMask;
    uint8_t writeMask;
    uint8_t stencilFuncFront;
    uint8_t stencilPassOpFront;
    uint8_t stencilFailOpFront;
    uint8_t stencilZFailOpFront;
    uint8_t stencilFuncBack;
    uint8_t stencilPassOpBack;
    uint8_t stencilFailOpBack;
    uint8_t stencilZFailOpBack;
};
