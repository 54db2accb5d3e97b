#pragma once
// The engine assembly "ZuvevEngine.dll": the script-side classes of the
// engine, registered with the managed runtime at start-up. Its registration
// function is queued (Vu2Rid::QueueImageRegistration) when the library is
// linked in, so vu2rid_init registers it after the core library.

namespace ZuvevEngine
{
    inline constexpr const char kAssemblyName[] = "ZuvevEngine.dll";

    // Registers every class of the assembly, each after the types its fields use.
    void RegisterZuvevEngineAssembly();
}
