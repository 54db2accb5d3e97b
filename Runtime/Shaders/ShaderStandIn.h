#pragma once
// Stand-ins for the shader assets until they exist: the default shaders,
// clean-up and the re-check of shaders with errors do nothing and are
// counted (StandInCallLog).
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
