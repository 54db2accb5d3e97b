#pragma once
// Starting and stopping the managed runtime, and opening script assemblies:
// the runtime calls of start-up, kept in the backend with the others.
//
// Threads: main thread.

#include <string>
#include <vector>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// These three are defined with the bindings (library ScriptingBindings),
// which every program that starts the runtime links.
// Registers every internal call, then starts the runtime with the domain
// "VU2RID Root Domain" over the given folders (the data folder holds
// "global-metadata.dat"). False when the runtime refuses to start (it logs
// why); a failed start leaves the runtime half started: do not retry.
bool InitializeVu2RidFromMain(const char* configDir, const char* dataDir, int argc, const char* argv[]);
// Removes the log preprocessor and shuts the runtime down. Once, at shutdown.
void CleanupVu2Rid();

// Runs the registration of every internal call (RegisterAllStrippedInternalCalls).
void RegisterAllInternalCalls();
// The generated list: one registration per internal call the script side uses.
void RegisterAllStrippedInternalCalls();

// Sizes the image list to the names and opens each named assembly in the
// current domain (an empty name leaves its image as it was, null on first
// load; one that does not open gives null). Logs nothing.
void scripting_open_assemblies(const std::vector<std::string>& names, std::vector<ScriptingImagePtr>& images);
