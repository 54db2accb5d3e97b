#include "EngineScriptingAPI/Coroutines/Coroutine.h"

#include <cstddef>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

struct Coroutine;

// The engine reads and writes the record's address as the first field.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ZuvevEngine::Coroutine, m_NativePtr) == 16);
#pragma GCC diagnostic pop

VU2RID_DESCRIBE(ZuvevEngine::Coroutine)
{
    VU2RID_PRIVATE_FIELD(m_NativePtr);
    VU2RID_VIRTUAL(Finalize);
    VU2RID_PRIVATE_METHOD(ReleaseCoroutine);
}

namespace ZuvevEngine
{
    void Coroutine::ReleaseCoroutine()
    {
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectWithIntPtrField<::Coroutine>), "ZuvevEngine.Coroutine::ReleaseCoroutine()")(
            Detail::Handle(this));
        m_NativePtr = nullptr;
    }

    void Coroutine::Finalize()
    {
        try
        {
            ReleaseCoroutine();
        }
        catch (...)
        {
            Super::Finalize();
            throw;
        }
        Super::Finalize();
    }
}
