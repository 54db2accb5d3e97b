// Must not compile: a script class that holds an engine object through a raw
// pointer. Built only by the test
// EngineScriptingAPITests.ARawPointerFieldToAnEngineObject_DoesNotCompile.

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace Strict
{
    class HoldsRawTarget : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(HoldsRawTarget, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::MonoBehaviour> m_Kept;
        ZuvevEngine::MonoBehaviour* m_Target;
    };
}

VU2RID_DESCRIBE(Strict::HoldsRawTarget)
{
    VU2RID_FIELD(m_Kept);
    VU2RID_FIELD(m_Target);
}
