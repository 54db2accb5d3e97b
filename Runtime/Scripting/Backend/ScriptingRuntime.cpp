#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

#include "Runtime/Logging/LogAssert.h"

bool InitializeVu2RidFromMain(const char* configDir, const char* dataDir, int argc, const char* argv[])
{
    // Every internal call is known before any managed code runs.
    RegisterAllInternalCalls();
    vu2rid_runtime_unhandled_exception_policy_set(0);
    vu2rid_set_commandline_arguments(argc, argv, nullptr);
    vu2rid_set_config_dir(configDir);
    vu2rid_set_data_dir(dataDir);
    return vu2rid_init("VU2RID Root Domain");
}

void CleanupVu2Rid()
{
    RegisterLogPreprocessor(nullptr);
    vu2rid_shutdown();
}

void RegisterAllInternalCalls()
{
    RegisterAllStrippedInternalCalls();
}

void RegisterAllStrippedInternalCalls()
{
    // The bindings add one registration per internal call here.
}

void scripting_open_assemblies(const std::vector<std::string>& names, std::vector<ScriptingImagePtr>& images)
{
    images.resize(names.size(), nullptr);
    Vu2RidDomain* domain = vu2rid_domain_get();
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (names[i].empty())
            continue;
        Vu2RidAssembly* assembly = vu2rid_domain_assembly_open(domain, names[i].c_str());
        images[i] = assembly != nullptr ? vu2rid_assembly_get_image(assembly) : nullptr;
    }
}
