#pragma once
// ZuvevEngine.Events.ZuvevAction and ZuvevAction<T0> .. <T0, T1, T2, T3>:
// the listener delegates of events, without result. ZuvevAction<> is the
// parameterless "ZuvevAction"; every other closed type is registered over
// its definition ("ZuvevAction`1", ...) by the event registration helpers
// (EventRegistration.h).

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine::Events
{
    template<class... T>
    class ZuvevAction : public Vu2Rid::DelegateOf<void(T...)>
    {
        static_assert(sizeof...(T) <= 4, "events take at most four arguments");
        VU2RID_CLASS(ZuvevAction, Vu2Rid::DelegateOf<void(T...)>)
    };
    template<class... T> void ZuvevAction<T...>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<ZuvevAction<T...>>&) {}
}
