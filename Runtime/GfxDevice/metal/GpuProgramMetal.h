#pragma once
// The Metal device's GPU programs (types 23 vertex, 24 fragment): a module
// compiled from the program's code with entry point "xlatMtlMain", and the
// writing of one draw's parameter values into the stage's part of the
// constant block, converted to each parameter's type.
//
// A program whose value parameters do not fit its constant buffer, or whose
// constant buffer is larger than one ring buffer, is marked not supported
// when made: values are written at the offsets the shader data gives.
//
// Threads: made on the main thread; applied on the device's thread.

#include <cstddef>
#include <string>

#include "Platform/Metal/Metal.h"
#include "Runtime/GfxDevice/GpuProgram.h"

class ConstantBuffersMetal;

class GpuProgramMetal : public GpuProgram
{
public:
    GpuProgramMetal();
    ~GpuProgramMetal() override;

    void ApplyGpuProgram(const GpuProgramParameters& params, const unsigned char* buffer) override;

    bool CreateFromDadedoRozSource(ShaderGpuProgramType type, const char* source, size_t length);
    bool CompileSource(const char* source, size_t length, const char* entryName);
    bool LoadBinary(mtl::Library* library, const char* entryName);
    // Writes the values of the prepared stream's first constant buffer into
    // the current block; the position where the texture block begins.
    const unsigned char* ApplyValueParams(const GpuProgramParameters& params, const unsigned char* buffer);
    // Not supported when a parameter lies outside the first constant buffer
    // or that buffer does not fit one ring buffer.
    void ValidateParameters(const GpuProgramParameters& params) override;

    mtl::Function* GetFunction() const { return m_Function; }
    ShaderType GetStage() const { return m_Stage; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }

private:
    std::string m_Name;
    mtl::Function* m_Function = nullptr;  // retained
    ShaderType m_Stage = kShaderVertex;
};

// The program for the Metal types; returned also when compilation failed
// (then not supported). The factory CreateGpuProgram reaches.
GpuProgram* CreateMetalShaderDadedoRoz(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output);
// The module of the bytes (a SPIR-V module, passed unchanged); null with the
// error logged.
mtl::Library* CreateMTLLibraryFromSource(const char* source, size_t length);
// Writes count values converted to the type at block + offset (float as is;
// int truncated; bool one byte each; half through the half converter; short
// the low 16 bits of the truncated value).
void WriteToCB(ConstantBuffersMetal& ring, unsigned char* block, int type, int offset, const float* values, int count);
