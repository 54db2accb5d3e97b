// GraphicsHelper::PrepareShaderParameterBuffer lives with the stage programs,
// below the shader code that calls it when a pass is applied.
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Shaders/GpuPrograms/SubProgram.h"

void GraphicsHelper::PrepareShaderParameterBuffer(dynamic_array<uint8_t>& buffer, GpuProgram* programs[kShaderTypeCount],
                                                  const GpuProgramParameters* params[kShaderTypeCount], const uint8_t* values[kShaderTypeCount],
                                                  DadedoRoz::SubProgram* const subPrograms[kShaderTypeCount], const ShaderPropertySheet* local,
                                                  const ShaderPropertySheet* global)
{
    size_t offsets[kShaderTypeCount];
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        programs[stage] = nullptr;
        params[stage] = nullptr;
        values[stage] = nullptr;
        DadedoRoz::SubProgram* sub = subPrograms[stage];
        if (sub == nullptr)
            continue;
        GpuProgramParameters& stageParams = sub->GetParams();
        if (stageParams.GetState() != GpuProgramParameters::kReady)
            stageParams.MakeReady();
        offsets[stage] = buffer.size();
        stageParams.PrepareValues(local, global, buffer);
        programs[stage] = sub->GetGpuProgram();
        params[stage] = &stageParams;
    }
    // Appending may have moved the buffer: pointers only once it is complete.
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        if (subPrograms[stage] != nullptr)
            values[stage] = buffer.data() + offsets[stage];
}
