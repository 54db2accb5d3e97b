// ZuvevEngine.Gradient: the script object owns its native gradient through
// its first field; Cleanup is the finalizer's call and only frees that memory.
#include "Runtime/Math/Gradient.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ScriptingObjectWithIntPtrField<GradientNEW> GradientArgument;

static void Gradient_CUSTOM_Init(GradientArgument self)
{
    delete self.GetPtr();
    self.SetPtr(new GradientNEW());
}

static void Gradient_CUSTOM_Cleanup(GradientArgument self)
{
    GradientNEW* gradient = self.GetPtr();
    if (gradient == nullptr)
        return;
    self.SetPtr(nullptr);
    delete gradient;
}

ZUVEV_BINDING(ZuvevEngine_Gradient_Init, "ZuvevEngine.Gradient::Init", &Gradient_CUSTOM_Init)
ZUVEV_BINDING(ZuvevEngine_Gradient_Cleanup, "ZuvevEngine.Gradient::Cleanup", &Gradient_CUSTOM_Cleanup)
