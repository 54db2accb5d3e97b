#include "Runtime/Scripting/Bindings/PlayableFrameCallbacksStandIn.h"

#include <map>

#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
    struct ScriptMethods
    {
        ScriptingMethodVu2Rid prepareFrame;
        ScriptingMethodVu2Rid processFrame;
        ScriptingMethodVu2Rid onSetTime;
        ScriptingMethodVu2Rid onSetPlayState;
        bool any;
    };

    const ScriptMethods& CacheScriptingMethodsForClass(ScriptingClassPtr klass)
    {
        static std::map<ScriptingClassPtr, ScriptMethods> s_Cache;
        auto found = s_Cache.find(klass);
        if (found != s_Cache.end())
            return found->second;
        const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
        ScriptingClassPtr base = core != nullptr ? core->playable : nullptr;
        ScriptingClassPtr searched = Scripting::GetFirstNonGenericParentClass(klass, base);
        ScriptMethods methods = {};
        if (searched != nullptr && searched != base)
        {
            methods.prepareFrame = Scripting::GetOverrideMethodOnly("PrepareFrame", searched, base);
            methods.processFrame = Scripting::GetOverrideMethodOnly("ProcessFrame", searched, base);
            methods.onSetTime = Scripting::GetOverrideMethodOnly("OnSetTime", searched, base);
            methods.onSetPlayState = Scripting::GetOverrideMethodOnly("OnSetPlayState", searched, base);
        }
        methods.any = !methods.prepareFrame.IsNull() || !methods.processFrame.IsNull() || !methods.onSetTime.IsNull() ||
                      !methods.onSetPlayState.IsNull();
        return s_Cache.emplace(klass, methods).first->second;
    }

    // The script object and its class's methods; null when there is nothing to call.
    const ScriptMethods* MethodsOf(const Playable& playable, ScriptingObjectPtr& instance)
    {
        instance = Playable::GetScriptInstance(&playable);
        if (instance == nullptr)
            return nullptr;
        const ScriptMethods& methods = CacheScriptingMethodsForClass(scripting_object_get_class(instance));
        return methods.any ? &methods : nullptr;
    }

    template<class AddArguments>
    void Call(ScriptingMethodVu2Rid method, ScriptingObjectPtr instance, AddArguments addArguments)
    {
        if (method.IsNull())
            return;
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        addArguments(invocation.Arguments());
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception, false);
    }
}

bool PlayableClassHasScriptMethods(ScriptingClassPtr klass)
{
    return klass != nullptr && CacheScriptingMethodsForClass(klass).any;
}

void PreparePlayableFrame(Playable& playable, const PlayableFrameData& data)
{
    ScriptingObjectPtr instance = nullptr;
    if (const ScriptMethods* methods = MethodsOf(playable, instance))
        Call(methods->prepareFrame, instance, [&](ScriptingArguments& arguments) { arguments.AddStruct(&data); });
}

void ProcessPlayableFrame(Playable& playable, const PlayableFrameData& data, ScriptingObjectPtr playerData)
{
    ScriptingObjectPtr instance = nullptr;
    if (const ScriptMethods* methods = MethodsOf(playable, instance))
        Call(methods->processFrame, instance, [&](ScriptingArguments& arguments) {
            arguments.AddStruct(&data);
            arguments.AddObject(playerData);
        });
}

void CallPlayableOnSetTime(Playable& playable, double time)
{
    ScriptingObjectPtr instance = nullptr;
    if (const ScriptMethods* methods = MethodsOf(playable, instance))
        Call(methods->onSetTime, instance, [&](ScriptingArguments& arguments) { arguments.AddFloat((float)time); });
}

void CallPlayableOnSetPlayState(Playable& playable, PlayState state)
{
    ScriptingObjectPtr instance = nullptr;
    if (const ScriptMethods* methods = MethodsOf(playable, instance))
        Call(methods->onSetPlayState, instance, [&](ScriptingArguments& arguments) { arguments.AddEnum((int32_t)state); });
}
