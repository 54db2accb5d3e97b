#include "Runtime/Shaders/ShaderProps.h"

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"

namespace DadedoRoz
{
    namespace shaderprops
    {
        namespace
        {
            bool IsBuiltinName(int name) { return ((unsigned)name & 0xC0000000u) != 0; }
            int IndexOf(int name) { return name & kShaderPropBuiltinIndexMask; }

            int FindOffset(const ShaderPropertySheet& sheet, ShaderPropertySheet::PropertyType type, int name)
            {
                const FastPropertyName word(name);
                switch (type)
                {
                    case ShaderPropertySheet::kPropertyFloat: return sheet.FindFloatOffset(word);
                    case ShaderPropertySheet::kPropertyVector: return sheet.FindVectorOffset(word);
                    case ShaderPropertySheet::kPropertyMatrix: return sheet.FindMatrixOffset(word);
                    case ShaderPropertySheet::kPropertyTexture: return sheet.FindTextureOffset(word);
                    default: return sheet.FindComputeBufferOffset(word);
                }
            }

            // The offset in the local, then the global sheet; the location says which.
            int FindInSheets(const ShaderPropertySheet* local, const ShaderPropertySheet* global, ShaderPropertySheet::PropertyType type, int name, Location& location,
                             const ShaderPropertySheet*& sheet)
            {
                const ShaderPropertySheet* sheets[2] = { local, global };
                for (int i = 0; i < 2; ++i)
                {
                    if (sheets[i] == nullptr)
                        continue;
                    const int offset = FindOffset(*sheets[i], type, name);
                    if (offset >= 0)
                    {
                        location.source = i == 0 ? kLocalSheet : kGlobalSheet;
                        location.offsetOrIndex = offset;
                        sheet = sheets[i];
                        return offset;
                    }
                }
                location.source = kNotFound;
                location.offsetOrIndex = -1;
                sheet = nullptr;
                return -1;
            }

            bool Fits(const TexEnvData& env, int dimension) { return env.textureID != 0 && (dimension == 5 || dimension == env.boundDimension); }

            const TexEnv* DefaultTexEnv(int dimension)
            {
                if (ShaderTextureService* service = GetShaderTextureService())
                    if (const TexEnvData* env = service->GetDefaultTexEnv(dimension))
                        return static_cast<const TexEnv*>(env);
                // Without textures: nothing bound, as the dimension asks.
                static TexEnv s_Unbound[6];
                const int d = dimension >= 0 && dimension < 6 ? dimension : 0;
                s_Unbound[d] = TexEnv();
                s_Unbound[d].boundDimension = d;
                return &s_Unbound[d];
            }
        }

        float GetFloat(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location)
        {
            if (name == -1)
            {
                location = Location{ kNoName, -1 };
                return 0.0F;
            }
            if (IsBuiltinName(name))
            {
                location = Location{ kBuiltin, IndexOf(name) };
                const BuiltinShaderParamValues* values = GetCurrentBuiltinShaderParamValues();
                return values != nullptr && IndexOf(name) < kShaderVecCount ? values->vectors[IndexOf(name)].x : 0.0F;
            }
            const ShaderPropertySheet* sheet;
            const int offset = FindInSheets(local, global, ShaderPropertySheet::kPropertyFloat, name, location, sheet);
            return offset >= 0 ? sheet->GetFloatAt(offset) : 0.0F;
        }

        Vector4f GetVector(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location)
        {
            if (name == -1)
            {
                location = Location{ kNoName, -1 };
                return Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
            }
            if (IsBuiltinName(name))
            {
                location = Location{ kBuiltin, IndexOf(name) };
                const BuiltinShaderParamValues* values = GetCurrentBuiltinShaderParamValues();
                return values != nullptr && IndexOf(name) < kShaderVecCount ? values->vectors[IndexOf(name)] : Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
            }
            const ShaderPropertySheet* sheet;
            const int offset = FindInSheets(local, global, ShaderPropertySheet::kPropertyVector, name, location, sheet);
            return offset >= 0 ? sheet->GetVectorAt(offset) : Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        }

        Matrix4x4f GetMatrix(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location)
        {
            if (name == -1)
            {
                location = Location{ kNoName, -1 };
                return Matrix4x4f(Matrix4x4f::kIdentity);
            }
            if (IsBuiltinName(name))
            {
                location = Location{ kBuiltin, IndexOf(name) };
                const BuiltinShaderParamValues* values = GetCurrentBuiltinShaderParamValues();
                return values != nullptr && IndexOf(name) < kShaderMatCount ? values->matrices[IndexOf(name)] : Matrix4x4f(Matrix4x4f::kIdentity);
            }
            const ShaderPropertySheet* sheet;
            const int offset = FindInSheets(local, global, ShaderPropertySheet::kPropertyMatrix, name, location, sheet);
            return offset >= 0 ? sheet->GetMatrixAt(offset) : Matrix4x4f(Matrix4x4f::kIdentity);
        }

        const TexEnv* GetTexEnv(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, int dimension, Location& location)
        {
            if (name == -1)
            {
                location = Location{ kNoName, -1 };
                return DefaultTexEnv(dimension);
            }
            if (IsBuiltinName(name))
                if (const TexEnv* builtin = GetBuiltinTexEnv(name, dimension))
                {
                    location = Location{ kBuiltin, IndexOf(name) };
                    return builtin;
                }
            const ShaderPropertySheet* sheets[2] = { local, global };
            for (int i = 0; i < 2; ++i)
            {
                if (sheets[i] == nullptr)
                    continue;
                const int offset = sheets[i]->FindTextureOffset(FastPropertyName(name));
                if (offset < 0)
                    continue;
                const TexEnv& env = sheets[i]->GetTexEnvAt(offset);
                if (Fits(env, dimension))
                {
                    location = Location{ i == 0 ? kLocalSheet : kGlobalSheet, offset };
                    return &env;
                }
                // The property's default texture, when that is a built-in one.
                const int fallback = env.propertyName;
                if (fallback != -1 && IsBuiltinName(fallback))
                    if (const TexEnv* builtin = GetBuiltinTexEnv(fallback, dimension))
                    {
                        location = Location{ kBuiltin, IndexOf(fallback) };
                        return builtin;
                    }
                break;
            }
            location = Location{ kNotFound, -1 };
            return DefaultTexEnv(dimension);
        }

        ComputeBufferID GetComputeBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int name, Location& location)
        {
            if (name == -1)
            {
                location = Location{ kNoName, -1 };
                return 0;
            }
            const ShaderPropertySheet* sheets[2] = { local, global };
            for (int i = 0; i < 2; ++i)
            {
                if (sheets[i] == nullptr)
                    continue;
                const int offset = sheets[i]->FindComputeBufferOffset(FastPropertyName(name));
                if (offset >= 0 && sheets[i]->GetComputeBufferAt(offset) != 0)
                {
                    location = Location{ i == 0 ? kLocalSheet : kGlobalSheet, offset };
                    return sheets[i]->GetComputeBufferAt(offset);
                }
            }
            location = Location{ kNotFound, -1 };
            return 0;
        }
    }

    const TexEnv* GetBuiltinTexEnv(int name, int dimension)
    {
        const BuiltinShaderParamValues* values = GetCurrentBuiltinShaderParamValues();
        const int index = name & kShaderPropBuiltinIndexMask;
        if (values == nullptr || index >= kShaderTexEnvCount)
            return nullptr;
        const TexEnvData& env = values->texEnvs[index];
        return env.textureID != 0 && (dimension == 5 || dimension == env.boundDimension) ? static_cast<const TexEnv*>(&env) : nullptr;
    }
}
