#pragma once
// ZuvevEngine.Experimental.Director.Playable: the script-side handle of a
// node of the engine's playable graph, which scripts may derive from to take
// part in the graph's frame evaluation; and FrameData, what the engine passes
// to the frame callbacks.
//
// A playable is alive while its native handle (first field) is not 0; the
// constructor creates the engine playable, Dispose and the finalizer release
// it. After release every member that needs the node raises
// NullReferenceException "GetRef", and the playable equals null.
// Equality: a null reference and a released playable count as null; two
// nulls are equal; otherwise two playables are equal when the engine answers
// one identity for both.
//
// Threads: main thread; the finalizer runs on the runtime's finalizer thread.

#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace ZuvevEngine
{
    namespace Experimental
    {
        namespace Director
        {
            enum class PlayState : int32_t
            {
                Paused = 0,
                Playing = 1,
            };

            struct FrameData
            {
                VU2RID_STRUCT(FrameData);
                // The controller's frame counter.
                int32_t m_UpdateId;
                // The graph's time now and at the previous evaluation.
                double m_Time;
                double m_LastTime;
                double m_TimeScale;

                int32_t get_updateId() const { return m_UpdateId; }
                float get_time() const { return (float)m_Time; }
                float get_lastTime() const { return (float)m_LastTime; }
                float get_timeScale() const { return (float)m_TimeScale; }
            };

            class Playable : public System::Object
            {
                VU2RID_CLASS(Playable, System::Object)
            public:
                void* m_Ptr;
                int32_t m_UniqueId;

                void Ctor() { Ctor(true); }
                void Ctor(bool createEnginePlayable);
                void Dispose();
                void Finalize() override;

                static bool Connect(Playable* source, Playable* target) { return Connect(source, target, -1, -1); }
                // -1 appends a new port. The source's output port is checked
                // against the source's input count (-1 always passes); the
                // engine connects only when both sides accept.
                static bool Connect(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort);
                static void Disconnect(Playable* target, int32_t inputPort);

                float GetInputWeight(int32_t inputIndex);
                void SetInputWeight(int32_t inputIndex, float weight);
                double get_time();
                void set_time(double value);
                PlayState get_state();
                void set_state(PlayState value);
                int32_t get_inputCount();
                int32_t get_outputCount();
                // Null for a port out of range or not connected.
                Playable* GetInput(int32_t inputPort);
                Playable* GetOutput(int32_t outputPort);
                Vu2Rid::ArrayOf<Playable*> GetInputs();
                Vu2Rid::ArrayOf<Playable*> GetOutputs();
                // Clears the list (a null list raises NullReferenceException), then fills it.
                void GetInputs(System::Collections::Generic::List<Playable*>* inputList);
                void GetOutputs(System::Collections::Generic::List<Playable*>* outputList);
                void ClearInputs();

                // The frame callbacks: the engine calls only a class's overrides.
                virtual void PrepareFrame(FrameData info) { (void)info; }
                virtual void ProcessFrame(FrameData info, System::Object* playerData) { (void)info, (void)playerData; }
                virtual void OnSetTime(float localTime) { (void)localTime; }
                virtual void OnSetPlayState(PlayState newState) { (void)newState; }

                int32_t GetHashCode() override { return m_UniqueId; }
                bool Equals(System::Object* other) override;
                static bool op_Equality(Playable* a, Playable* b) { return CompareIntPtr(a, b); }
                static bool op_Inequality(Playable* a, Playable* b) { return !CompareIntPtr(a, b); }
                static bool op_Implicit(Playable* playable) { return !CompareIntPtr(playable, nullptr); }

            private:
                static bool IsNullPlayable(Playable* playable) { return playable == nullptr || playable->m_Ptr == nullptr; }
                static bool CompareIntPtr(Playable* a, Playable* b);
                // Raises NullReferenceException naming the argument for a null playable.
                static void CheckPlayableValidity(Playable* playable, const char* name);
                bool CheckInputBounds(int32_t inputIndex) { return CheckInputBounds(inputIndex, false); }
                bool CheckInputBounds(int32_t inputIndex, bool acceptAny);
            };
        }
    }
}
