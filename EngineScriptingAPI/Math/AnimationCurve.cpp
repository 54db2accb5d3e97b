#include "EngineScriptingAPI/Math/AnimationCurve.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::AnimationCurve)
{
    VU2RID_FIELD(m_Ptr);
    c.Constructor<static_cast<void (Self::*)(Vu2Rid::ArrayOf<ZuvevEngine::Keyframe>)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    VU2RID_VIRTUAL(Finalize);
}

namespace ZuvevEngine
{
    namespace
    {
        typedef ScriptingObjectWithIntPtrField<AnimationCurveTpl<float>> CurveArgument;

        CurveArgument Argument(AnimationCurve* curve) { return CurveArgument(reinterpret_cast<ScriptingObjectPtr>(curve)); }

        auto CleanupCall()
        {
            return ZUVEV_INTERNAL_CALL(void (*)(CurveArgument), "ZuvevEngine.AnimationCurve::Cleanup()");
        }
    }

    void AnimationCurve::Ctor(Vu2Rid::ArrayOf<Keyframe> keys) { Init(keys); }
    void AnimationCurve::Ctor() { Init(Vu2Rid::ArrayOf<Keyframe>()); }

    void AnimationCurve::Init(Vu2Rid::ArrayOf<Keyframe> keys)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CurveArgument, ScriptingArrayPtr), "ZuvevEngine.AnimationCurve::Init(ZuvevEngine.Keyframe[])")(
            Argument(this), reinterpret_cast<ScriptingArrayPtr>(keys.array));
        // Looked up here, so that the finalizer thread only reads the kept pointer.
        (void)CleanupCall();
    }

    float AnimationCurve::Evaluate(float time)
    {
        return ZUVEV_INTERNAL_CALL(float (*)(CurveArgument, float), "ZuvevEngine.AnimationCurve::Evaluate(System.Single)")(Argument(this), time);
    }

    void AnimationCurve::Cleanup() { CleanupCall()(Argument(this)); }

    void AnimationCurve::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { Cleanup(); });
    }
}
