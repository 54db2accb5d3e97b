#pragma once
// Stand-ins for the shader system until it exists: start-up, the default
// shaders, clean-up, the re-check of shaders with errors, the global shader
// properties and the passes' notice that temporary render textures are gone
// do nothing and are counted (StandInCallLog).
//
// Threads: main thread.

#include "Runtime/Utilities/StandInCallLog.h"

inline void InitDadedoRoz() { StandInCallLog::Note("InitDadedoRoz"); }
inline void CleanupShaders() { StandInCallLog::Note("CleanupShaders"); }
// A negative time takes the time since the scene load.
inline void UpdateGlobalShaderProperties(float /*time*/) { StandInCallLog::Note("UpdateGlobalShaderProperties"); }

class Shader
{
public:
    static void LoadDefaultShaders() { StandInCallLog::Note("Shader::LoadDefaultShaders"); }
    static void HandleShadersWithErrors() { StandInCallLog::Note("Shader::HandleShadersWithErrors"); }
};

class Pass
{
public:
    static void DidClearAllTempRenderTextures() { StandInCallLog::Note("Pass::DidClearAllTempRenderTextures"); }
};
