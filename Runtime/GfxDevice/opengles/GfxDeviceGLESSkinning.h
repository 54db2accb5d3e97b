#pragma once
// Transform-feedback GPU skinning of the OpenGL ES device. A pose buffer
// (TransformFeedbackSkinPoseBuffer) keeps its bone matrices, as their first
// three rows (12 floats a bone), in one of three forms: a uniform array, a
// uniform block or a 3-texel-wide float texture (a ring of three). A
// skinning request runs a vertex program generated for its shape (bone
// count, method, bones per vertex, channels; one program per shape, all
// sharing one fragment shader) over the source vertices with rasterization
// discarded, capturing position, normal and tangent into the destination
// buffer. Requests queue until the one with flush set, which runs them all,
// grouped by program. A request whose program cannot be built is not
// queued.
//
// Threads: the thread that owns the GL context; nothing is locked.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"

class DataBufferGLES;

// How bone rows reach the vertex program.
class TFMethod
{
public:
    enum Kind { kUniformArray = 0, kUniformBlock = 1, kTexture = 2 };

    explicit TFMethod(Kind kind) : m_Kind(kind) {}
    virtual ~TFMethod() {}
    // Where floatCount floats are to be written.
    virtual float* MapBoneBuffer(size_t floatCount) = 0;
    virtual void UnmapBoneBuffer() = 0;
    // Makes the rows visible to the current program (location: the program's bone location).
    virtual void BindForRendering(unsigned location) = 0;
    virtual void DoneRendering() = 0;
    virtual bool IsBoneCountSupported(int boneCount) const = 0;
    Kind GetKind() const { return m_Kind; }

private:
    Kind m_Kind;
};

class UniformTFMethod : public TFMethod
{
public:
    UniformTFMethod() : TFMethod(kUniformArray) {}
    float* MapBoneBuffer(size_t floatCount) override;
    void UnmapBoneBuffer() override {}
    void BindForRendering(unsigned location) override;
    void DoneRendering() override {}
    bool IsBoneCountSupported(int boneCount) const override { return IsSupported(boneCount); }
    // Fewer bones than (maxVertexUniformComponents / 4 - 10) / 3.
    static bool IsSupported(int boneCount);
    const dynamic_array<float>& GetRows() const { return m_Rows; }

private:
    dynamic_array<float> m_Rows{ kMemGfxDevice };
};

class UniformBufferTFMethod : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kUniformBlock) {}
    ~UniformBufferTFMethod() override;
    float* MapBoneBuffer(size_t floatCount) override;
    void UnmapBoneBuffer() override;
    void BindForRendering(unsigned location) override;
    void DoneRendering() override;
    bool IsBoneCountSupported(int boneCount) const override { return IsSupported((size_t)boneCount); }
    // Uniform blocks are allowed for skinning and hold 48 bytes a bone.
    static bool IsSupported(size_t boneCount);
    DataBufferGLES* GetBuffer() const { return m_Buffer; }

private:
    DataBufferGLES* m_Buffer = nullptr;
};

class TextureTFMethod : public TFMethod
{
public:
    enum { kRingSize = 3 };
    TextureTFMethod();
    ~TextureTFMethod() override;
    float* MapBoneBuffer(size_t floatCount) override;
    // (Re)makes the current ring texture when its height is not the
    // mapping's rows, then uploads the rows.
    void UnmapBoneBuffer() override;
    void BindForRendering(unsigned location) override;
    // Unbinds and moves to the next texture of the ring.
    void DoneRendering() override;
    bool IsBoneCountSupported(int boneCount) const override;
    int GetRingIndex() const { return m_RingIndex; }
    uint32_t GetTexture(int index) const { return m_Textures[index]; }
    uint64_t GetTextureRows(int index) const { return m_TextureRows[index]; }

private:
    dynamic_array<float> m_Staging{ kMemGfxDevice };
    uint32_t m_Textures[kRingSize] = {};
    int m_RingIndex = 0;
    uint64_t m_MappedRows = 0;
    uint64_t m_TextureRows[kRingSize] = {};
};

// One generated program.
struct TFShader
{
    uint32_t program = 0;
    uint32_t vertexShader = 0;
    int32_t boneLocation = -1;  // "bones" uniform location, or the "MtxBlock" block index
};

class TransformFeedbackSkinning
{
public:
    // Queues one request (its program generated on first use); with flush,
    // runs every queued request. Callers keep the buffers of queued requests alive.
    static void SkinMesh(const VertexStreamSource& source, GfxBuffer* skinBuffer, GPUSkinPoseBuffer* poseBuffer, GfxBuffer* destBuffer,
                         int vertexCount, int bonesPerVertex, unsigned channelMask, bool flush);
    // Deletes the generated programs and the shared fragment shader (device
    // destruction, resource reload); never while requests are queued.
    static void CleanupTransformFeedbackShaders();

    // The program-cache key of a shape.
    static uint64_t ProgramKey(int boneCount, int methodKind, int bonesPerVertex, unsigned channelMask);
    // The vertex program text of a shape.
    static std::string VertexProgramText(int boneCount, int methodKind, int bonesPerVertex, unsigned channelMask);

    // For tests: the cache, the shared fragment shader and the queue length.
    static const std::map<uint64_t, TFShader>& GetPrograms();
    static uint32_t GetFragmentShader();
    static size_t GetQueuedCount();
};
