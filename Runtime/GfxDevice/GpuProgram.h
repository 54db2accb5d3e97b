#pragma once
// GPU programs and their parameter tables. CreateGpuProgram turns a shader
// variant's compiled blob into the back-end's program, or answers null when
// the device cannot run that format; CheckGpuProgramUsable says so ahead.
// GpuProgramParameters records where each uniform's value comes from, and
// PrepareValues gathers one draw's values into a flat buffer the back-end's
// ApplyGpuProgram consumes (here or on another thread), optionally with the
// patches that let a recorded buffer be refreshed.
//
// Threads: tables are built and made ready on the main thread; a prepared
// buffer is plain data.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Shaders/PropertyNamesSet.h"
#include "Runtime/Shaders/ShaderProps.h"

enum ShaderParamType
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2,
    kShaderParamHalf = 3,
    kShaderParamShort = 4,
    kShaderParamUInt = 5,
};

// The back-ends' kinds of program (GpuProgram::GetImplType).
enum GpuProgramImplType
{
    kGpuProgramImplUnknown = -1,
    kGpuProgramImplGlsl = 6,  // a linked GLSL program: all its stages sit in the vertex one
};

class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() {}
    virtual void ApplyGpuProgram(const GpuProgramParameters& params, const unsigned char* preparedValues) = 0;
    virtual bool IsSupported() const { return !m_NotSupported; }
    // The back-end's check of the table the shader data gave, once it is
    // ready; a program that cannot run with it marks itself not supported.
    virtual void ValidateParameters(const GpuProgramParameters& params) {}
    int GetImplType() const { return m_ImplType; }
    // A program whose parameters exceed what the device binds.
    void SetNotSupported() { m_NotSupported = true; }

protected:
    int m_ImplType = kGpuProgramImplUnknown;  // the back-end's own kind (GpuProgramImplType)
    bool m_NotSupported = false;
    bool m_BackEndFlag = false;
    int m_BackEndValue = 0;
};

// One patch of a prepared buffer: where a value came from and where it lies.
struct GfxPatch
{
    int source;       // global-sheet offset, built-in index, or -1 when found nowhere
    int nameID;
    size_t bufferOffset;  // includes the caller's base offset
    int textureUnit;
    int samplerIndex;
};

struct GfxPatchInfo
{
    enum Kind { kFloat = 0, kVector, kMatrix, kTexture, kBuffer, kKindCount };
    std::vector<GfxPatch> patches[kKindCount];
};

class GpuProgramParameters
{
public:
    enum State { kEmpty = 0, kChanged = 1, kReady = 2 };

    struct ValueParameter
    {
        int nameID;
        int index;       // uniform location, or byte offset in its buffer
        int arraySize;
        int type;        // ShaderParamType
        uint8_t rows;
        uint8_t cols;
        uint8_t isMatrix;
    };
    typedef dynamic_array<ValueParameter> ValueParameterArray;
    struct NameToValueIndex
    {
        int nameID;
        uint16_t cbIndex;   // 0xFFFF: the table's own list
        uint16_t position;
    };
    struct TextureParameter
    {
        int nameID;
        int unit;
        int sampler;
        int dimension;   // TextureDimension
    };
    struct BufferParameter
    {
        int nameID;      // -1: an empty slot
        int index;
        int extra0;
        int extra1;
    };
    struct ConstantBuffer
    {
        int nameID = -1;
        ValueParameterArray params{ kMemDynamicArray };
        int size = 0;
        int extra = 0;
    };
    struct ImageParameter
    {
        int nameID;
        int index;
    };
    struct AtomicCounterBuffer
    {
        int index;
        int size;
    };

    GpuProgramParameters();

    void AddVectorParam(int index, ShaderParamType type, int componentCount, const char* name, int constantBufferIndex, PropertyNamesSet* names);
    void AddMatrixParam(int index, ShaderParamType type, const char* name, int rowCount, int columnCount, int constantBufferIndex, PropertyNamesSet* names);
    void AddTextureParam(int unit, int sampler, const char* name, TextureDimension dim, PropertyNamesSet* names);
    // On the OpenGL ES family the list is indexed by binding (0 to 23; others
    // are refused with an error), else appended.
    void AddBufferParam(int index, const char* name, PropertyNamesSet* names, int extra0, int extra1);
    // A constant buffer the vector and matrix adds can name by its position;
    // the binding goes to its extra field.
    int AddConstantBuffer(const char* name, int size, int binding = 0);
    void AddImageParam(const char* name, int unit, PropertyNamesSet* names);
    void AddAtomicCounterBuffer(int binding, int size = 0);
    // Empty the lists a reflection fills anew, keeping room for count entries.
    void ResetConstantBuffers(size_t count);
    void ResetAtomicCounterBuffers(size_t count);

    const ValueParameterArray& GetValueParams() const;
    void MakeReady();
    State GetState() const { return m_State; }
    const dynamic_array<NameToValueIndex>& GetNameIndex() const { return m_NameIndex; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const BuiltinShaderParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    const dynamic_array<ImageParameter>& GetImageParams() const { return m_ImageParams; }
    const dynamic_array<AtomicCounterBuffer>& GetAtomicCounterBuffers() const { return m_AtomicCounterBuffers; }

    // Appends one prepared buffer: the value blocks, the texture block, the
    // buffer block and -1. With patches, every value that came from the global
    // sheet, the built-in values or nowhere is recorded (a texture from
    // nowhere only sets missingTexture).
    void PrepareValues(const ShaderPropertySheet* localProps, const ShaderPropertySheet* globalProps, dynamic_array<unsigned char>& buffer,
                       size_t baseOffset = 0, GfxPatchInfo* patches = nullptr, bool* missingTexture = nullptr) const;
    // The same layout with only what the sheet defines, no buffer block.
    void PrepareOverridingValues(const ShaderPropertySheet& properties, dynamic_array<unsigned char>& buffer) const;

private:
    template<class Preparer>
    void PrepareValueParameters(Preparer& preparer, dynamic_array<unsigned char>& buffer) const;
    ValueParameterArray* TargetList(int constantBufferIndex);

    ValueParameterArray m_ValueParams;
    dynamic_array<NameToValueIndex> m_NameIndex;
    std::vector<TextureParameter> m_TextureParams;
    dynamic_array<BufferParameter> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    dynamic_array<ImageParameter> m_ImageParams;
    dynamic_array<AtomicCounterBuffer> m_AtomicCounterBuffers;
    BuiltinShaderParamIndices m_BuiltinParams;
    mutable State m_State = kEmpty;
};

// What program creation hands back to the shader code.
struct CreateGpuProgramOutput
{
    CreateGpuProgramOutput() = default;
    ~CreateGpuProgramOutput();
    CreateGpuProgramOutput(const CreateGpuProgramOutput&) = delete;
    CreateGpuProgramOutput& operator=(const CreateGpuProgramOutput&) = delete;

    GpuProgramParameters& CreateParams();
    ChannelAssigns& CreateChannelAssigns();

    GpuProgramParameters* params = nullptr;
    ChannelAssigns* channelAssigns = nullptr;
    PropertyNamesSet* propertyNames = nullptr;  // the caller's, not owned
    const char* shaderName = nullptr;           // for messages
};

// The back-end's program for the format, or null when the real device cannot
// run it; a format outside 1 to 24 also logs the creation error.
GpuProgram* CreateGpuProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output);
// The OpenGL ES device installs the maker of its GLSL programs; without one
// the GLSL formats make nothing.
typedef GpuProgram* GlslGpuProgramFactory(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output);
void SetGlslGpuProgramFactory(GlslGpuProgramFactory* factory);
// The Metal device installs the maker of its programs (types 23 and 24, made
// only on the Metal renderer); without one they make nothing.
void SetMetalGpuProgramFactory(GlslGpuProgramFactory* factory);

// 0 when the format runs on the current device, 1 when it does not.
int CheckGpuProgramUsable(ShaderGpuProgramType type);

// Binds a prepared texture block; answers the position just past it.
const unsigned char* SetTextureParametersOnGfxDevice(const unsigned char* textureBlock, GfxDevice& device, ShaderType shaderType,
                                                     const GpuProgramParameters& params);

// True when the name ends in an index suffix ("[0]", at least 4 characters)
// or the array size is above 1; the suffix condition goes to the out flag.
bool IsShaderParameterArray(const char* name, unsigned nameLength, int arraySize, bool* nameHasIndexSuffix);

namespace glsl
{
    // Every region of source guarded by "#ifdef <defineName>" (nested
    // directives kept); the remainder gets the text outside the regions.
    std::string ExtractDefineBlock(const std::string& defineName, const std::string& source, std::string* remainder);
}
