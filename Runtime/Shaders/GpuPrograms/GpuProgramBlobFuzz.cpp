// libFuzzer target: arbitrary bytes read as a GPU program blob. Any crash,
// hang, leak or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Shaders/GpuPrograms/GpuProgramBlob.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"

// Rejected inputs log why (the keyword limit); a run of millions of inputs
// keeps the console quiet.
static bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input, so a read past its end is reported.
    const std::vector<uint8_t> bytes(data, data + size);
    GetGpuProgramTypeFromData(bytes.data(), bytes.data() + bytes.size());
    delete LoadGpuProgramFromData(bytes.data(), bytes.data() + bytes.size());
    return 0;
}
