#pragma once
// Stand-in for the shader property lookups (shaderprops) until the global
// shader properties exist: what parameter preparation reads through a local
// sheet, a global sheet and the current device's built-in values.
//
// Threads: the lookups read the current device's built-in values on the
// device's thread.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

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
