#include "Runtime/Animation/AnimationEvent.h"

#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/Word.h"

static_assert(kMonoAnimationEventSize == 100, "the script-side AnimationEvent's fields");
static_assert(sizeof(AnimatorStateInfo) == 36, "the script-side AnimatorStateInfo");

namespace
{
    // Immediate destruction stays refused while a script handles an event;
    // the setting before it comes back afterwards (events may nest).
    class ImmediateDestructionRefused
    {
    public:
        ImmediateDestructionRefused() : m_Previous(GetDisableImmediateDestruction()) { SetDisableImmediateDestruction(true); }
        ~ImmediateDestructionRefused() { SetDisableImmediateDestruction(m_Previous); }
        ImmediateDestructionRefused(const ImmediateDestructionRefused&) = delete;
        ImmediateDestructionRefused& operator=(const ImmediateDestructionRefused&) = delete;

    private:
        bool m_Previous;
    };

    ScriptingClassPtr ScriptAnimationEventClass()
    {
        return scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", "AnimationEvent");
    }

    // A new ZuvevEngine.AnimationEvent holding the copy; null without the class.
    ScriptingObjectPtr NewScriptAnimationEvent(const AnimationEvent& event)
    {
        ScriptingClassPtr klass = ScriptAnimationEventClass();
        if (klass == nullptr)
            return nullptr;
        MonoAnimationEvent copy;
        AnimationEventToMono(event, copy);
        ScriptingObjectPtr object = scripting_object_new(klass);
        std::memcpy(reinterpret_cast<char*>(object) + ScriptingArgumentsDetail::kFirstFieldOffset, &copy, kMonoAnimationEventSize);
        return object;
    }

    void LogUnsupportedSignature(MonoBehaviour& behaviour, ScriptingMethodVu2Rid method)
    {
        const std::string text = Format(
            "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the parameter can only be: string, float, int, enum, Object and AnimationEvent.",
            scripting_method_get_name(method), behaviour.GetScriptClassName().c_str());
        DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kError, behaviour.GetInstanceID());
    }

    // Adds the argument the method's one parameter asks for; false when the
    // event has none that fits it.
    bool AddArgument(ScriptingArguments& arguments, ScriptingMethodVu2Rid method, const AnimationEvent& event)
    {
        ScriptingClassPtr parameter = scripting_class_from_type(scripting_method_get_nth_argumenttype(method, 0));
        if (parameter == nullptr)
            return false;
        const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
        if (parameter == common.floatSingle)
            arguments.AddFloat(event.floatParameter);
        else if (parameter == common.int32)
            arguments.AddInt(event.intParameter);
        else if (parameter == common.string)
            arguments.AddString(event.data.c_str());
        else if (parameter == ScriptAnimationEventClass())
            arguments.AddObject(NewScriptAnimationEvent(event));
        else if (scripting_class_is_subclass_of(parameter, GetCoreScriptingClasses().object))
        {
            // A null (or no longer existing) object fits every object type.
            ScriptingObjectPtr object = Scripting::ScriptingWrapperFor(event.objectReferenceParameter);
            if (object != nullptr && !scripting_class_is_subclass_of(scripting_object_get_class(object), parameter))
                return false;
            arguments.AddObject(object);
        }
        else if (scripting_class_is_enum(parameter))
            arguments.AddEnum(event.intParameter);
        else
            return false;
        return true;
    }

    void DeliverTo(MonoBehaviour& behaviour, const AnimationEvent& event)
    {
        ScriptingObjectPtr instance = behaviour.GetInstance();
        const ScriptingMethodVu2Rid method = behaviour.FindMethod(event.functionName.c_str());
        if (instance == nullptr || method.IsNull())
            return;
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
        const int parameters = scripting_method_get_argument_count(method);
        if (parameters > 1 || (parameters == 1 && !AddArgument(invocation.Arguments(), method, event)))
        {
            LogUnsupportedSignature(behaviour, method);
            return;
        }
        ImmediateDestructionRefused refused;
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&exception, false);
        // Destroying it is deferred, so the behaviour is still there.
        if (result != nullptr && exception == nullptr && behaviour.GetInstance() == instance)
            behaviour.HandleCoroutineReturnValue(method, result);
    }
}

void AnimationEventToMono(const AnimationEvent& event, MonoAnimationEvent& out)
{
    out = MonoAnimationEvent{};
    out.time = event.time;
    out.functionName = scripting_string_new(event.functionName.c_str(), (unsigned int)event.functionName.size());
    out.stringParameter = scripting_string_new(event.data.c_str(), (unsigned int)event.data.size());
    out.objectReferenceParameter = Scripting::ScriptingWrapperFor(event.objectReferenceParameter);
    out.floatParameter = event.floatParameter;
    out.intParameter = event.intParameter;
    out.messageOptions = event.messageOptions;
    if (event.stateSender != nullptr)
    {
        out.source = kAnimationEventSourceLegacy;
        out.stateSender = Scripting::AnimationStateToScriptingObject(event.stateSender);
    }
    else if (event.clipInfo != nullptr)
    {
        out.source = kAnimationEventSourceAnimator;
        Object* clip = event.clipInfo->clip;
        out.animatorClipInfo.clipInstanceID = clip != nullptr ? clip->GetInstanceID() : 0;
        out.animatorClipInfo.weight = event.clipInfo->weight;
    }
    else
        out.source = kAnimationEventSourceNone;
    if (event.stateInfo != nullptr)
        out.animatorStateInfo = *event.stateInfo;
}

bool FireEvent(AnimationEvent& event, Zuvev::Component& target, AnimationState* state, AnimatorStateInfo* stateInfo, AnimatorClipInfo* clipInfo)
{
    Zuvev::GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    event.stateSender = state;
    event.stateInfo = stateInfo;
    event.clipInfo = clipInfo;
    // A script may add or remove components, so the count is read again
    // after each one; the game object is looked up again in case a script
    // found a way to destroy it at once.
    const int gameObjectID = gameObject->GetInstanceID();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour*>(&gameObject->GetComponentAtIndex(i)))
            DeliverTo(*behaviour, event);
        if (Object::IDToPointer(gameObjectID) != gameObject)
            break;
    }
    event.stateSender = nullptr;
    event.stateInfo = nullptr;
    event.clipInfo = nullptr;
    return true;
}
