#pragma once
// The device interface's compute types: opaque handles of compute programs
// and compute constant buffers, the append/consume counter of a compute
// buffer, and the kernel description a back-end fills from a linked compute
// program (its constant buffers, textures with their built-in samplers,
// input and output buffers).

#include <cstdint>
#include <vector>

// A back-end object behind a typed pointer; a null object is no object.
template<typename Tag, typename T>
struct ObjectHandle
{
    T object = nullptr;

    ObjectHandle() = default;
    explicit ObjectHandle(T value) : object(value) {}
    bool IsValid() const { return object != nullptr; }
    void Reset() { object = nullptr; }
    bool operator==(const ObjectHandle& other) const { return object == other.object; }
};

struct ComputeProgram_Tag;
struct ConstantBuffer_Tag;
typedef ObjectHandle<ComputeProgram_Tag, void*> ComputeProgramHandle;
typedef ObjectHandle<ConstantBuffer_Tag, void*> ConstantBufferHandle;

// Where a buffer's counter lives: an atomic counter binding and a byte
// offset inside it; negative values mean no counter.
struct ComputeBufferCounter
{
    int32_t bindIndex = -1;
    int32_t offset = -1;
};

enum ComputeShaderParamType
{
    kComputeParamFloat = 0,
    kComputeParamInt = 1,
    kComputeParamUInt = 2,
};

struct ComputeShaderParam
{
    int32_t name = 0;  // property name index
    int32_t type = kComputeParamFloat;
    int32_t location = 0;
    int32_t arraySize = 1;
    int32_t rows = 1;
    int32_t columns = 1;
};

struct ComputeShaderCB
{
    int32_t name = 0;
    int32_t byteSize = 0;
    std::vector<ComputeShaderParam> params;
};

struct ComputeShaderResource
{
    int32_t name = 0;
    int32_t secondName = -1;  // the name a resolve with slots preserved matches; -1 when not set
    int32_t bindPoint = 0;    // textures: the unit in the low 16 bits
    int32_t counterBindIndex = -1;
    int32_t counterOffset = -1;
};

struct ComputeShaderBuiltinSampler
{
    int32_t sampler = 4;  // BuiltinSamplerState; 4 = none
    int32_t bindPoint = 0;
};

struct ComputeShaderKernel
{
    std::vector<ComputeShaderResource> cbs;
    std::vector<ComputeShaderResource> textures;
    std::vector<ComputeShaderBuiltinSampler> builtinSamplers;  // parallel to the textures
    std::vector<ComputeShaderResource> inBuffers;
    std::vector<ComputeShaderResource> outBuffers;
};
