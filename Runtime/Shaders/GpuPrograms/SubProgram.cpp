#include "Runtime/Shaders/GpuPrograms/SubProgram.h"

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace
{
    void DeleteSubProgram(DadedoRoz::SubProgram* subprogram)
    {
        ZUVEV_DELETE(subprogram, kMemShader);
    }

    // The devices delete the sub-programs handed to them through this; any
    // program that makes a sub-program links this file.
    const bool s_DeleterInstalled = (g_SubProgramDeleter = &DeleteSubProgram, true);
}

namespace DadedoRoz
{
    SubProgram::SubProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& programBytes, PropertyNamesSet* propertyNames)
        : m_Params(ZUVEV_NEW(GpuProgramParameters, kMemShader)())
        , m_GpuProgramType(type)
        , m_ProgramData(programBytes, kMemShader)
        , m_ShaderName(g_LastParsedShaderName)
        , m_PropertyNames(propertyNames)
    {
        (void)s_DeleterInstalled;
    }

    SubProgram::~SubProgram()
    {
        DestroyGpuProgram();
        ZUVEV_DELETE(m_Params, kMemShader);
    }

    void SubProgram::DestroyGpuProgram()
    {
        if (m_GpuProgram == nullptr)
            return;
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->DestroyGpuProgram(m_GpuProgram);
        m_GpuProgram = nullptr;
    }

    void SubProgram::EnsureCompiled()
    {
        GfxDevice* device = GetUncheckedGfxDevice();
        if (m_GpuProgram != nullptr || device == nullptr)
            return;

        CreateGpuProgramOutput output;
        output.propertyNames = m_PropertyNames;
        output.shaderName = m_ShaderName.c_str();
        m_GpuProgram = device->CreateGpuProgram(m_GpuProgramType, m_ProgramData, output);
        if (m_GpuProgram != nullptr)
            device->SetGpuProgramName(m_GpuProgram, m_ShaderName.c_str());

        if (output.params != nullptr)
            *m_Params = *output.params;
        if (output.channelAssigns != nullptr)
            m_ChannelAssigns = *output.channelAssigns;

        if (m_GpuProgram != nullptr)
        {
            dynamic_array<unsigned char>(kMemShader).swap(m_ProgramData);
            std::string().swap(m_ShaderName);
        }
    }
}
