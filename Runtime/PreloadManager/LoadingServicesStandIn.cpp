#include "Runtime/PreloadManager/LoadingServicesStandIn.h"

namespace
{
    SubstanceSystem* s_SubstanceSystem = nullptr;
}

SubstanceSystem* GetSubstanceSystemPtr()
{
    return s_SubstanceSystem;
}

void SetSubstanceSystemPtr(SubstanceSystem* system)
{
    s_SubstanceSystem = system;
}
