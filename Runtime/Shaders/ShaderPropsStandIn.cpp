#include "Runtime/Shaders/ShaderPropsStandIn.h"

namespace DadedoRoz
{
    namespace shaderprops
    {
        namespace
        {
            enum Kind { kFloat, kVector, kMatrix, kTexture, kBuffer };

            int FindIn(const ShaderPropertySheet& sheet, Kind kind, int id)
            {
                const FastPropertyName name(id);
                switch (kind)
                {
                    case kFloat: return sheet.FindFloatOffset(name);
                    case kVector: return sheet.FindVectorOffset(name);
                    case kMatrix: return sheet.FindMatrixOffset(name);
                    case kTexture: return sheet.FindTextureOffset(name);
                    case kBuffer: return sheet.FindComputeBufferOffset(name);
                }
                return -1;
            }

            // The sheet that holds the value, with its location; null when
            // the value is built in, nameless or nowhere.
            const ShaderPropertySheet* Locate(const ShaderPropertySheet* local, const ShaderPropertySheet* global, Kind kind, int name,
                                              Location& location)
            {
                location = Location();
                if (name == -1)
                {
                    location.source = kNoName;
                    return nullptr;
                }
                if ((name & kShaderPropBuiltinMask) != 0)
                {
                    location.source = kBuiltin;
                    location.offsetOrIndex = name & kShaderPropBuiltinIndexMask;
                    return nullptr;
                }
                const ShaderPropertySheet* sheets[2] = { local, global };
                for (int i = 0; i < 2; ++i)
                {
                    if (sheets[i] == nullptr)
                        continue;
                    const int offset = FindIn(*sheets[i], kind, name);
                    if (offset >= 0)
                    {
                        location.source = i == 0 ? kLocalSheet : kGlobalSheet;
                        location.offsetOrIndex = offset;
                        return sheets[i];
                    }
                }
                return nullptr;
            }

            const BuiltinShaderParamValues* Builtins() { return GetCurrentBuiltinShaderParamValues(); }
        }

        float GetFloat(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location)
        {
            if (const ShaderPropertySheet* sheet = Locate(local, global, kFloat, name, location))
                return sheet->GetFloatAt(location.offsetOrIndex);
            if (location.source == kBuiltin && (name & kShaderPropBuiltinMask) == kShaderPropBuiltinVectorBits && Builtins() != nullptr
                && location.offsetOrIndex < kShaderVecCount)
                return Builtins()->vectors[location.offsetOrIndex].x;
            return 0.0F;
        }

        Vector4f GetVector(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location)
        {
            if (const ShaderPropertySheet* sheet = Locate(local, global, kVector, name, location))
                return sheet->GetVectorAt(location.offsetOrIndex);
            if (location.source == kBuiltin && (name & kShaderPropBuiltinMask) == kShaderPropBuiltinVectorBits && Builtins() != nullptr
                && location.offsetOrIndex < kShaderVecCount)
                return Builtins()->vectors[location.offsetOrIndex];
            return Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        }

        Matrix4x4f GetMatrix(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location)
        {
            if (const ShaderPropertySheet* sheet = Locate(local, global, kMatrix, name, location))
                return sheet->GetMatrixAt(location.offsetOrIndex);
            if (location.source == kBuiltin && (name & kShaderPropBuiltinMask) == kShaderPropBuiltinMatrixBits && Builtins() != nullptr
                && location.offsetOrIndex < kShaderMatCount)
                return Builtins()->matrices[location.offsetOrIndex];
            return Matrix4x4f(Matrix4x4f::kIdentity);
        }

        TexEnv GetTexEnv(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location)
        {
            if (const ShaderPropertySheet* sheet = Locate(local, global, kTexture, name, location))
                return sheet->GetTexEnvAt(location.offsetOrIndex);
            if (location.source == kBuiltin && (name & kShaderPropBuiltinMask) == kShaderPropBuiltinTexEnvBits && Builtins() != nullptr
                && location.offsetOrIndex < kShaderTexEnvCount)
                return TexEnv(Builtins()->texEnvs[location.offsetOrIndex]);
            return TexEnv();
        }

        ComputeBufferID GetComputeBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location)
        {
            if (const ShaderPropertySheet* sheet = Locate(local, global, kBuffer, name, location))
                return sheet->GetComputeBufferAt(location.offsetOrIndex);
            return 0;
        }
    }
}
