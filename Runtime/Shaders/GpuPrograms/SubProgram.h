#pragma once
// One compiled variant of a stage program: its program bytes, the keywords it
// was compiled for, its parameter table and the device's program, which is
// created the first time the variant is used (EnsureCompiled). The bytes and
// the shader name are dropped once the device program exists.
//
// A sub-program that a Program owns is destroyed through the device's
// DestroySubProgram, which deletes it on the device's thread.
//
// Threads: the thread that applies passes (the main thread).

#include <string>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertyNamesSet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class GpuProgram;
class GpuProgramParameters;

namespace DadedoRoz
{
    class SubProgram
    {
    public:
        // Copies the bytes; the name for messages is the shader parsed last.
        SubProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& programBytes, PropertyNamesSet* propertyNames);
        ~SubProgram();
        SubProgram(const SubProgram&) = delete;
        SubProgram& operator=(const SubProgram&) = delete;

        // Creates the device program when there is none. A failed creation
        // keeps the bytes and the name, so a later call tries again.
        void EnsureCompiled();
        // Hands the device program, if any, to the device.
        void DestroyGpuProgram();

        GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
        GpuProgramParameters& GetParams() { return *m_Params; }
        const GpuProgramParameters& GetParams() const { return *m_Params; }
        const ChannelAssigns& GetChannelAssigns() const { return m_ChannelAssigns; }
        ChannelAssigns& GetChannelAssigns() { return m_ChannelAssigns; }
        const ShaderKeywordSet& GetKeywordSet() const { return m_KeywordSet; }
        void SetKeywordSet(const ShaderKeywordSet& set) { m_KeywordSet = set; }
        ShaderGpuProgramType GetGpuProgramType() const { return m_GpuProgramType; }
        const dynamic_array<unsigned char>& GetProgramData() const { return m_ProgramData; }
        const std::string& GetShaderName() const { return m_ShaderName; }

    private:
        GpuProgramParameters* m_Params;
        ChannelAssigns m_ChannelAssigns;
        GpuProgram* m_GpuProgram = nullptr;
        ShaderKeywordSet m_KeywordSet;
        ShaderGpuProgramType m_GpuProgramType;
        dynamic_array<unsigned char> m_ProgramData;
        std::string m_ShaderName;
        PropertyNamesSet* m_PropertyNames;  // the pass's, not owned
    };
}
