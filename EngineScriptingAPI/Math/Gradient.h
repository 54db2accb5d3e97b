#pragma once
// ZuvevEngine.Gradient: a colour gradient that lives in the engine, owned by
// the script object through its first field as AnimationCurve owns its
// curve. A new one holds the default keys: opaque white at times 0 and 1.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class Gradient : public System::Object
    {
        VU2RID_CLASS(Gradient, System::Object)
    public:
        void Ctor();

        void Finalize() override;

        // The native gradient, null once released.
        void* m_Ptr;

    private:
        void Init();
        void Cleanup();
    };
}
