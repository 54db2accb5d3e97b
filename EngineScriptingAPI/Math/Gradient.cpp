#include "EngineScriptingAPI/Math/Gradient.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::Gradient)
{
    VU2RID_FIELD(m_Ptr);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Finalize);
}

namespace ZuvevEngine
{
    namespace
    {
        typedef ScriptingObjectWithIntPtrField<GradientNEW> GradientArgument;

        GradientArgument Argument(Gradient* gradient) { return GradientArgument(reinterpret_cast<ScriptingObjectPtr>(gradient)); }

        auto GradientCleanupCall() { return ZUVEV_INTERNAL_CALL(void (*)(GradientArgument), "ZuvevEngine.Gradient::Cleanup()"); }
    }

    void Gradient::Ctor() { Init(); }

    void Gradient::Init()
    {
        ZUVEV_INTERNAL_CALL(void (*)(GradientArgument), "ZuvevEngine.Gradient::Init()")(Argument(this));
        // Looked up here, so that the finalizer thread only reads the kept pointer.
        (void)GradientCleanupCall();
    }

    void Gradient::Cleanup() { GradientCleanupCall()(Argument(this)); }

    void Gradient::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { Cleanup(); });
    }
}
