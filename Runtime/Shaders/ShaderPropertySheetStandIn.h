#pragma once
// Stand-in for the shader property sheet until the shader code exists: float,
// vector, matrix, texture-environment and compute-buffer values by property
// ID, each found at a byte offset of the sheet; and the property lookups
// (shaderprops) that parameter preparation makes through a local sheet, a
// global sheet and the current device's built-in values.
//
// Threads: a sheet belongs to its owner's thread; the lookups read the
// current device's built-in values on the device's thread.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/TexEnvStandIn.h"

class ShaderPropertySheet
{
public:
    void SetFloat(int name, float value) { Set(m_Floats, name, &value, sizeof(value)); }
    void SetVector(int name, const Vector4f& value) { Set(m_Vectors, name, &value, sizeof(value)); }
    void SetMatrix(int name, const Matrix4x4f& value) { Set(m_Matrices, name, value.GetPtr(), sizeof(float) * 16); }
    void SetTexEnv(int name, const DadedoRoz::TexEnv& value) { Set(m_TexEnvs, name, &value, sizeof(value)); }
    void SetComputeBuffer(int name, ComputeBufferID value) { Set(m_Buffers, name, &value, sizeof(value)); }

    // The byte offset of the value in the sheet, or -1 when the sheet has none.
    int FindFloatOffset(int name) const { return Find(m_Floats, name); }
    int FindVectorOffset(int name) const { return Find(m_Vectors, name); }
    int FindMatrixOffset(int name) const { return Find(m_Matrices, name); }
    int FindTextureOffset(int name) const { return Find(m_TexEnvs, name); }
    int FindComputeBufferOffset(int name) const { return Find(m_Buffers, name); }

    // The value at an offset a Find gave.
    float GetFloatAt(int offset) const { return Read<float>(offset); }
    Vector4f GetVectorAt(int offset) const { return Read<Vector4f>(offset); }
    Matrix4x4f GetMatrixAt(int offset) const { return Matrix4x4f(reinterpret_cast<const float*>(m_Data.data() + offset)); }
    DadedoRoz::TexEnv GetTexEnvAt(int offset) const { return Read<DadedoRoz::TexEnv>(offset); }
    ComputeBufferID GetComputeBufferAt(int offset) const { return Read<ComputeBufferID>(offset); }

private:
    struct Entry
    {
        int name;
        int offset;
    };
    void Set(std::vector<Entry>& entries, int name, const void* value, size_t size);
    static int Find(const std::vector<Entry>& entries, int name);
    template<class T>
    T Read(int offset) const
    {
        T value;
        std::memcpy(static_cast<void*>(&value), m_Data.data() + offset, sizeof(T));
        return value;
    }

    std::vector<Entry> m_Floats, m_Vectors, m_Matrices, m_TexEnvs, m_Buffers;
    std::vector<uint8_t> m_Data;
};

namespace DadedoRoz
{
    namespace shaderprops
    {
        // Where a looked-up value came from.
        enum PropertyLocation
        {
            kLocalSheet = 0,    // offset in the local sheet
            kGlobalSheet = 1,   // offset in the global sheet
            kBuiltin = 2,       // built-in index
            kNoName = 3,
            kNotFound = 4,
        };
        struct Location
        {
            PropertyLocation source = kNotFound;
            int offsetOrIndex = -1;
        };

        // The local sheet first, then the global one; a built-in ID reads the
        // current device's values instead. Missing: zero (identity for
        // matrices, no texture for texture environments).
        float GetFloat(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location);
        Vector4f GetVector(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location);
        Matrix4x4f GetMatrix(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location);
        TexEnv GetTexEnv(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location);
        ComputeBufferID GetComputeBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location);
    }
}
