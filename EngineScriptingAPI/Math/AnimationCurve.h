#pragma once
// ZuvevEngine.AnimationCurve: a float curve that lives in the engine. The
// script object owns its native curve exclusively through its first field;
// the constructor makes it, the finalizer (on the runtime's finalizer
// thread) frees it and clears the field. Evaluating a curve whose native
// curve is gone raises NullReferenceException.

#include "EngineScriptingAPI/Math/Keyframe.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class AnimationCurve : public System::Object
    {
        VU2RID_CLASS(AnimationCurve, System::Object)
    public:
        // The keys are copied; those whose time or value is not finite are
        // dropped, the rest sorted by time. Outside their time range the curve
        // holds the first or the last key's value.
        void Ctor(Vu2Rid::ArrayOf<Keyframe> keys);
        // An empty curve: it evaluates to 0.
        void Ctor();

        float Evaluate(float time);

        void Finalize() override;

        // The native curve (the engine's float curve), null once released.
        void* m_Ptr;

    private:
        void Init(Vu2Rid::ArrayOf<Keyframe> keys);
        void Cleanup();
    };
}
