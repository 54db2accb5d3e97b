// Any bytes through newLibraryWithSource: a module the validator refuses
// gives an error; one it takes gives a library whose entry points can be
// asked for.

#include <cstddef>
#include <cstdint>

#include "Platform/Metal/Metal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static mtl::Device* device = mtl::Device::CreateSystemDefaultDevice();
    if (device == nullptr)
        return 0;
    mtl::AutoreleasePool pool;
    mtl::Error* error = nullptr;
    mtl::Library* library = device->newLibraryWithSource(data, size, nullptr, &error);
    if (library == nullptr)
    {
        if (error == nullptr || error->localizedFailureReason().empty())
            __builtin_trap();
        return 0;
    }
    for (const std::string& name : library->functionNames())
    {
        mtl::Function* function = library->newFunctionWithName(name);
        if (function == nullptr)
            __builtin_trap();
        function->release();
    }
    if (library->newFunctionWithName("no such entry point") != nullptr)
        __builtin_trap();
    library->release();
    return 0;
}
