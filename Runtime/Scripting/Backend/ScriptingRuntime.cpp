#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

#include "Runtime/Logging/LogAssert.h"

void CleanupVu2Rid()
{
    RegisterLogPreprocessor(nullptr);
    vu2rid_shutdown();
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
