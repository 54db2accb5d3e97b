#pragma once
// A shader texture environment: the texture bound to a texture property, the
// dimension it is bound as, the dimension the property requires (5 = any) and
// the name of the property's default texture (-1 none). 16 bytes, the
// device's built-in texture slots hold the same record.
//
// Threads: plain data.

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"

namespace DadedoRoz
{
    struct ParserTextureProperty;

    struct TexEnv : TexEnvData
    {
        TexEnv() = default;
        explicit TexEnv(const TexEnvData& data) : TexEnvData(data) {}
        // A parsed texture property's default: no texture, the declared
        // dimension, the default texture's name interned.
        explicit TexEnv(const ParserTextureProperty& texture);

        // Binds the texture (id 0 and dimension 0 unbind). A texture whose
        // dimension differs from a required one is still bound, with the
        // error "Error assigning ... Dimensions must match" naming the
        // property.
        void SetTextureInfo(TextureID id, int dimension, int propertyName);

        // Fills the 12-byte device parameter (texture, unit, sampler, bound
        // dimension); a null environment binds no texture.
        static void PrepareData(const TexEnv* env, int unit, int sampler, GfxTextureParam* out)
        {
            out->textureID = env != nullptr ? env->textureID : 0;
            out->unit = (int16_t)unit;
            out->sampler = (int16_t)sampler;
            out->dimension = env != nullptr ? env->boundDimension : 0;
        }
    };
    static_assert(sizeof(TexEnv) == 16, "a texture environment is four words");

    // The name of a TextureDimension: "NONE", "1D", "2D", "3D", "cubemap", "any".
    const char* GetTextureDimensionName(int dimension);
}
