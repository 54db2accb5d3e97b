// Must not compile: a script class with a std::vector member. Built only by
// the test ManagedRuntimeTests.ScriptClassWithAVectorMember_DoesNotCompile.

#include <vector>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace Strict
{
    class HoldsVector : public System::Object
    {
        VU2RID_CLASS(HoldsVector, System::Object)
    public:
        std::vector<int32_t> m_Values;
    };
}

VU2RID_DESCRIBE(Strict::HoldsVector) {}

Vu2RidClass* RegisterHoldsVector(Vu2RidImage* image)
{
    return Vu2Rid::RegisterClass<Strict::HoldsVector>(image, "Strict", "HoldsVector");
}
