#pragma once
// The script-side methods and types the audio code calls back, all in the
// namespace "ZuvevEngine" of "ZuvevEngine.dll": the clip's PCM reader and
// position callbacks, the configuration-change notification and the webcam
// device type. Built on first use and registered as a module table of the
// common scripting classes, so that it is built again when the script
// assemblies reload.
//
// Threads: main thread.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct AudioScriptingClasses
{
    // Required: a missing one is logged by the lookup and stays null.
    ScriptingMethodVu2Rid invokePCMReaderCallback_Internal;
    ScriptingMethodVu2Rid invokePCMSetPositionCallback_Internal;
    ScriptingMethodVu2Rid invokeOnAudioConfigurationChanged;
    // Optional: null when the assembly has none.
    ScriptingClassPtr webCamDevice = nullptr;
};

// The current table, built on first call.
const AudioScriptingClasses& GetAudioScriptingClasses();
// Builds the table (again, in place, when one exists).
void InitializeAudioScriptingClasses();
// Frees the table; the next use builds it again.
void CleanupAudioScriptingClasses();
