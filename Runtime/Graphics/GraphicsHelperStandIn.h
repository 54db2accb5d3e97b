#pragma once
// Stand-in for the graphics helper until the renderers exist: preparing the
// parameter values of a pass's six stage variants into one buffer for a
// threadable device's SetShadersThreadable. Header-only so that the shader
// code below the renderers reaches it.
//
// Threads: the thread that sets up draws.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/GpuPrograms/SubProgram.h"

class ShaderPropertySheet;

namespace GraphicsHelper
{
    // The buffer is emptied, then every stage's values are appended; per stage
    // the GPU program, its parameter table and where its values start (null
    // for a stage without a variant).
    inline void PrepareShaderParameterBuffer(dynamic_array<uint8_t>& buffer, GpuProgram* programs[kShaderTypeCount],
                                             const GpuProgramParameters* params[kShaderTypeCount], const uint8_t* values[kShaderTypeCount],
                                             DadedoRoz::SubProgram* const subPrograms[kShaderTypeCount], const ShaderPropertySheet* local,
                                             const ShaderPropertySheet* global)
    {
        buffer.clear();
        size_t offsets[kShaderTypeCount];
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
        {
            DadedoRoz::SubProgram* sub = subPrograms[stage];
            offsets[stage] = buffer.size();
            if (sub == nullptr)
            {
                programs[stage] = nullptr;
                params[stage] = nullptr;
                continue;
            }
            programs[stage] = sub->GetGpuProgram();
            params[stage] = &sub->GetParams();
            sub->GetParams().PrepareValues(local, global, buffer);
        }
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
            values[stage] = subPrograms[stage] != nullptr ? buffer.data() + offsets[stage] : nullptr;
    }
}
