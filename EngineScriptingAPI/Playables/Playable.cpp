#include "EngineScriptingAPI/Playables/Playable.h"

#include <string>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "Platform/ManagedRuntime/Vu2RidEnvironment.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

class Playable;

VU2RID_DESCRIBE(ZuvevEngine::Experimental::Director::FrameData)
{
    VU2RID_PRIVATE_FIELD(m_UpdateId);
    VU2RID_PRIVATE_FIELD(m_Time);
    VU2RID_PRIVATE_FIELD(m_LastTime);
    VU2RID_PRIVATE_FIELD(m_TimeScale);
    VU2RID_METHOD(get_updateId);
    VU2RID_METHOD(get_time);
    VU2RID_METHOD(get_lastTime);
    VU2RID_METHOD(get_timeScale);
}
VU2RID_DESCRIBE(ZuvevEngine::Experimental::Director::Playable)
{
    using ZuvevEngine::Experimental::Director::Playable;
    typedef System::Collections::Generic::List<Playable*> PlayableList;
    VU2RID_PRIVATE_FIELD(m_Ptr);
    VU2RID_PRIVATE_FIELD(m_UniqueId);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(bool)>(&Self::Ctor)>();
    VU2RID_METHOD(Dispose);
    VU2RID_VIRTUAL(Finalize);
    c.Method<static_cast<bool (*)(Playable*, Playable*)>(&Self::Connect)>("Connect");
    c.Method<static_cast<bool (*)(Playable*, Playable*, int32_t, int32_t)>(&Self::Connect)>("Connect");
    VU2RID_METHOD(Disconnect);
    VU2RID_METHOD(GetInputWeight);
    VU2RID_METHOD(SetInputWeight);
    VU2RID_METHOD(get_time);
    VU2RID_METHOD(set_time);
    VU2RID_METHOD(get_state);
    VU2RID_METHOD(set_state);
    VU2RID_METHOD(get_inputCount);
    VU2RID_METHOD(get_outputCount);
    VU2RID_METHOD(GetInput);
    VU2RID_METHOD(GetOutput);
    c.Method<static_cast<Vu2Rid::ArrayOf<Playable*> (Self::*)()>(&Self::GetInputs)>("GetInputs");
    c.Method<static_cast<Vu2Rid::ArrayOf<Playable*> (Self::*)()>(&Self::GetOutputs)>("GetOutputs");
    c.Method<static_cast<void (Self::*)(PlayableList*)>(&Self::GetInputs)>("GetInputs");
    c.Method<static_cast<void (Self::*)(PlayableList*)>(&Self::GetOutputs)>("GetOutputs");
    VU2RID_METHOD(ClearInputs);
    VU2RID_VIRTUAL(PrepareFrame);
    VU2RID_VIRTUAL(ProcessFrame);
    VU2RID_VIRTUAL(OnSetTime);
    VU2RID_VIRTUAL(OnSetPlayState);
    VU2RID_METHOD(op_Equality);
    VU2RID_METHOD(op_Inequality);
    VU2RID_METHOD(op_Implicit);
    c.Implements<System::IDisposable>();
}

namespace ZuvevEngine
{
    namespace Experimental
    {
        namespace Director
        {
            typedef ScriptingObjectWithIntPtrField<::Playable> PlayableArgument;

            namespace
            {
                PlayableArgument Argument(Playable* playable) { return PlayableArgument(reinterpret_cast<ScriptingObjectPtr>(playable)); }

                // Looked up by the constructor, so that the finalizer thread only reads the kept pointer.
                auto ReleaseCall()
                {
                    return ZUVEV_INTERNAL_CALL(void (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::ReleaseEnginePlayable()");
                }

                Vu2Rid::ArrayOf<Playable*> Playables(ScriptingArrayPtr array) { return Vu2Rid::ArrayOf<Playable*>{reinterpret_cast<System::Array*>(array)}; }
                Playable* Wrapper(ScriptingObjectPtr object) { return static_cast<Playable*>(reinterpret_cast<System::Object*>(object)); }
            }

            void Playable::Ctor(bool createEnginePlayable)
            {
                Super::Ctor();
                m_Ptr = nullptr;
                (void)ReleaseCall();
                m_UniqueId = ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.Experimental.Director.Playable::GenerateUniqueId()")();
                if (createEnginePlayable)
                    ZUVEV_INTERNAL_CALL(void (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::InstantiateEnginePlayable()")(
                        Argument(this));
            }

            void Playable::Dispose()
            {
                ReleaseCall()(Argument(this));
                m_Ptr = nullptr;
                System::GC::SuppressFinalize(this);
            }

            void Playable::Finalize()
            {
                ZuvevEngine::Detail::FinalizeAfterRelease(*this, [this] { ReleaseCall()(Argument(this)); });
            }

            bool Playable::CompareIntPtr(Playable* a, Playable* b)
            {
                const bool aNull = IsNullPlayable(a);
                const bool bNull = IsNullPlayable(b);
                if (aNull || bNull)
                    return aNull && bNull;
                auto identity = ZUVEV_INTERNAL_CALL(intptr_t (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::GetUniqueIDInternal()");
                return (int32_t)identity(Argument(a)) == (int32_t)identity(Argument(b));
            }

            bool Playable::Equals(System::Object* other) { return CompareIntPtr(this, Vu2Rid::As<Playable>(other)); }

            void Playable::CheckPlayableValidity(Playable* playable, const char* name)
            {
                if (IsNullPlayable(playable))
                    Vu2Rid::RaiseException("System", "NullReferenceException", (std::string("Playable \"") + name + "\" is null or was released.").c_str());
            }

            bool Playable::CheckInputBounds(int32_t inputIndex, bool acceptAny)
            {
                if (inputIndex == -1 && acceptAny)
                    return true;
                if (inputIndex < 0)
                    Vu2Rid::RaiseException("System", "IndexOutOfRangeException", "Index must be greater than 0");
                const uintptr_t inputs = GetInputs().Length();
                if ((uintptr_t)inputIndex < inputs)
                    return true;
                const std::string message = std::string("inputIndex ") + std::to_string(inputIndex) + " is greater than the number of available inputs (" +
                                            std::to_string(inputs) + ").";
                Vu2Rid::RaiseException("System", "IndexOutOfRangeException", message.c_str());
            }

            bool Playable::Connect(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort)
            {
                CheckPlayableValidity(source, "source");
                source->CheckInputBounds(sourceOutputPort, true);
                if (target == nullptr)
                    Vu2Rid::RaiseNullReference();
                target->CheckInputBounds(targetInputPort, true);
                return ZUVEV_INTERNAL_CALL(bool (*)(PlayableArgument, PlayableArgument, int, int),
                                           "ZuvevEngine.Experimental.Director.Playable::ConnectInternal(ZuvevEngine.Experimental.Director.Playable,"
                                           "ZuvevEngine.Experimental.Director.Playable,System.Int32,System.Int32)")(
                    Argument(source), Argument(target), sourceOutputPort, targetInputPort);
            }

            void Playable::Disconnect(Playable* target, int32_t inputPort)
            {
                CheckPlayableValidity(target, "target");
                target->CheckInputBounds(inputPort);
                ZUVEV_INTERNAL_CALL(void (*)(PlayableArgument, int),
                                    "ZuvevEngine.Experimental.Director.Playable::DisconnectInternal(ZuvevEngine.Experimental.Director.Playable,"
                                    "System.Int32)")(Argument(target), inputPort);
            }

            float Playable::GetInputWeight(int32_t inputIndex)
            {
                CheckInputBounds(inputIndex);
                return ZUVEV_INTERNAL_CALL(float (*)(PlayableArgument, int),
                                           "ZuvevEngine.Experimental.Director.Playable::GetInputWeightInternal(System.Int32)")(Argument(this), inputIndex);
            }
            void Playable::SetInputWeight(int32_t inputIndex, float weight)
            {
                CheckInputBounds(inputIndex);
                ZUVEV_INTERNAL_CALL(bool (*)(PlayableArgument, int, float),
                                    "ZuvevEngine.Experimental.Director.Playable::SetInputWeightInternal(System.Int32,System.Single)")(Argument(this),
                                                                                                                                    inputIndex, weight);
            }
            double Playable::get_time()
            {
                return ZUVEV_INTERNAL_CALL(double (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::get_time()")(Argument(this));
            }
            void Playable::set_time(double value)
            {
                ZUVEV_INTERNAL_CALL(void (*)(PlayableArgument, double), "ZuvevEngine.Experimental.Director.Playable::set_time(System.Double)")(
                    Argument(this), value);
            }
            PlayState Playable::get_state()
            {
                return static_cast<PlayState>(
                    ZUVEV_INTERNAL_CALL(int (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::get_state()")(Argument(this)));
            }
            void Playable::set_state(PlayState value)
            {
                ZUVEV_INTERNAL_CALL(void (*)(PlayableArgument, int),
                                    "ZuvevEngine.Experimental.Director.Playable::set_state(ZuvevEngine.Experimental.Director.PlayState)")(
                    Argument(this), static_cast<int>(value));
            }
            int32_t Playable::get_inputCount()
            {
                return ZUVEV_INTERNAL_CALL(int (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::get_inputCount()")(Argument(this));
            }
            int32_t Playable::get_outputCount()
            {
                return ZUVEV_INTERNAL_CALL(int (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::get_outputCount()")(Argument(this));
            }
            Playable* Playable::GetInput(int32_t inputPort)
            {
                return Wrapper(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(PlayableArgument, int),
                                                   "ZuvevEngine.Experimental.Director.Playable::GetInput(System.Int32)")(Argument(this), inputPort));
            }
            Playable* Playable::GetOutput(int32_t outputPort)
            {
                return Wrapper(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(PlayableArgument, int),
                                                   "ZuvevEngine.Experimental.Director.Playable::GetOutput(System.Int32)")(Argument(this), outputPort));
            }
            Vu2Rid::ArrayOf<Playable*> Playable::GetInputs()
            {
                return Playables(
                    ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::GetInputs()")(Argument(this)));
            }
            Vu2Rid::ArrayOf<Playable*> Playable::GetOutputs()
            {
                return Playables(
                    ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::GetOutputs()")(Argument(this)));
            }
            void Playable::GetInputs(System::Collections::Generic::List<Playable*>* inputList)
            {
                if (inputList == nullptr)
                    Vu2Rid::RaiseNullReference();
                inputList->Clear();
                ZUVEV_INTERNAL_CALL(void (*)(PlayableArgument, ScriptingObjectPtr),
                                    "ZuvevEngine.Experimental.Director.Playable::GetInputsInternal(System.Object)")(
                    Argument(this), reinterpret_cast<ScriptingObjectPtr>(inputList));
            }
            void Playable::GetOutputs(System::Collections::Generic::List<Playable*>* outputList)
            {
                if (outputList == nullptr)
                    Vu2Rid::RaiseNullReference();
                outputList->Clear();
                ZUVEV_INTERNAL_CALL(void (*)(PlayableArgument, ScriptingObjectPtr),
                                    "ZuvevEngine.Experimental.Director.Playable::GetOutputsInternal(System.Object)")(
                    Argument(this), reinterpret_cast<ScriptingObjectPtr>(outputList));
            }
            void Playable::ClearInputs()
            {
                ZUVEV_INTERNAL_CALL(void (*)(PlayableArgument), "ZuvevEngine.Experimental.Director.Playable::ClearInputs()")(Argument(this));
            }
        }
    }
}
