#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

namespace
{
    std::vector<std::string>* s_Recorded = nullptr;
}

void InternalCallRegistrationDetail::Record(const char* name)
{
    if (s_Recorded != nullptr)
        s_Recorded->push_back(name);
}

InternalCallRegistrationRecorder::InternalCallRegistrationRecorder() { s_Recorded = &m_Names; }
InternalCallRegistrationRecorder::~InternalCallRegistrationRecorder() { s_Recorded = nullptr; }

std::vector<std::string> InternalCallRegistrationRecorder::TakeNames()
{
    std::vector<std::string> names;
    names.swap(m_Names);
    return names;
}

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

void RegisterAllInternalCalls()
{
    RegisterAllStrippedInternalCalls();
}

void RegisterAllStrippedInternalCalls()
{
    for (const StrippedInternalCall& call : StrippedInternalCalls())
        call.registration();
}
