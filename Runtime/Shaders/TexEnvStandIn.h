#pragma once
// Stand-in for the shader texture environment until the shader code exists:
// the texture, the dimension it is bound as, the dimension it was declared
// with, its property name, and the device texture parameter it gives.
//
// Threads: plain data.

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"

namespace DadedoRoz
{
    struct TexEnv : TexEnvData
    {
        TexEnv() = default;
        explicit TexEnv(const TexEnvData& data) : TexEnvData(data) {}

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
}
