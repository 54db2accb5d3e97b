// libFuzzer target: the shader data a shader asset brings. The first byte
// picks the reader: even, the rest is shader text parsed for the null device;
// odd, the rest is a GPU program blob. Any crash, hang, leak or sanitizer
// report is a fault.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Shaders/GpuPrograms/GpuProgramBlob.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser/ShaderParser.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"

// Rejected inputs log why; a run of millions of inputs keeps the console quiet.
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
    if (size == 0)
        return 0;
    // A copy of exactly the input, so a read past its end is reported.
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 1) == 0)
    {
        DadedoRoz::ShaderErrors errors;
        delete DadedoRoz::PreParseShader((const char*)bytes.data(), bytes.size(), kGfxRendererNone, errors);
    }
    else
        delete LoadGpuProgramFromData(bytes.data(), bytes.data() + bytes.size());
    return 0;
}
