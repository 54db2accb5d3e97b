// libFuzzer target: arbitrary bytes as shader text, parsed for the null
// device (every named sub-program kept). Any crash, hang, leak or sanitizer
// report is a fault, and so is a parse that leaves a state on the parser
// stack or a failed parse without an error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser/ShaderParser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DadedoRoz::ShaderErrors errors;
    DadedoRoz::ParserShader* shader = DadedoRoz::PreParseShader(reinterpret_cast<const char*>(data), size, kGfxRendererNone, errors);
    if (DadedoRoz::ParserStateStackSize() != 0)
        abort();
    if (shader == nullptr && !errors.HasErrors())
        abort();
    delete shader;
    return 0;
}
