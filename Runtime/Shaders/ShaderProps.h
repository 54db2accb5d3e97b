#pragma once
// The property lookups that parameter preparation and render states make:
// a name with built-in kind bits reads the current device's built-in values;
// any other name the local sheet, then the global sheet, then a default.
// Each lookup says where its value came from.
//
// Threads: they only read; wherever parameters are prepared (the main thread here).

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
            kNoName = 3,        // the name was -1
            kNotFound = 4,
        };
        struct Location
        {
            PropertyLocation source = kNotFound;
            int offsetOrIndex = -1;
        };

        // A built-in name gives the x of the built-in vector of its index,
        // whatever its kind; missing: 0.
        float GetFloat(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location);
        // Missing: (0, 0, 0, 0).
        Vector4f GetVector(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location);
        // Missing: the identity.
        Matrix4x4f GetMatrix(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location);
        // The environment that fits the dimension (5: any): a built-in one, a
        // sheet's, the built-in default texture a sheet's property names, or
        // the default environment of the dimension (never null).
        const TexEnv* GetTexEnv(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, int dimension, Location& location);
        // A sheet's entry counts only when not 0; missing: 0.
        ComputeBufferID GetComputeBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location);
    }

    // The device's built-in environment of the name when it has a texture
    // that fits the dimension; null otherwise.
    const TexEnv* GetBuiltinTexEnv(int name, int dimension);
}
