#pragma once
// Stand-ins for the shader system until it exists: the default shaders,
// clean-up, the re-check of shaders with errors and the passes' notice that
// temporary render textures are gone do nothing and are counted
// (StandInCallLog).
//
// Threads: main thread.

#include "Runtime/Utilities/StandInCallLog.h"

inline void CleanupShaders() { StandInCallLog::Note("CleanupShaders"); }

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
