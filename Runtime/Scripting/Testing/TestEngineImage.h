#pragma once
// The engine assembly "ZuvevEngine.dll" as tests see it until the script-side
// engine API exists: the wrapper base ZuvevEngine.Object (instance ID at byte
// 16, native pointer at 24) with Component, Behaviour, MonoBehaviour and
// ScriptableObject under it, ZuvevEngine.ZuvevException, the classes the
// method cache checks parameters against, and the script-side utilities the
// engine calls by name, answering with fixed texts. Entries of the core table
// it lacks are logged as missing whenever the table is built;
// ZuvevEngine.iOS.LocalNotification is one of them.
//
// "ZuvevEngineWithoutPostprocess.dll" holds a second StackTraceUtility
// without PostprocessStacktrace: an assembly list that names it before
// "ZuvevEngine.dll" sees that one.
//
// Tests extend these images instead of registering an engine assembly of
// their own. Queue before the runtime starts; the texts are read on the
// main thread.

#include <string>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class Object : public System::Object
    {
        VU2RID_CLASS(Object, System::Object)
    public:
        int32_t m_InstanceID;
        void* m_CachedPtr;
    };
    class Component : public Object
    {
        VU2RID_CLASS(Component, Object)
    };
    class Behaviour : public Component
    {
        VU2RID_CLASS(Behaviour, Component)
    };
    class MonoBehaviour : public Behaviour
    {
        VU2RID_CLASS(MonoBehaviour, Behaviour)
    };
    class ScriptableObject : public Object
    {
        VU2RID_CLASS(ScriptableObject, Object)
    };
    class ZuvevException : public System::Exception
    {
        VU2RID_CLASS(ZuvevException, System::Exception)
    };

    // Engine classes without members of their own.
#define ZUVEV_TEST_ENGINE_CLASS(Name, Base)      \
    class Name : public Base                     \
    {                                            \
        VU2RID_CLASS(Name, Base)                 \
    };
    ZUVEV_TEST_ENGINE_CLASS(Transform, Component)
    ZUVEV_TEST_ENGINE_CLASS(GameObject, Object)
    ZUVEV_TEST_ENGINE_CLASS(Camera, Behaviour)
    ZUVEV_TEST_ENGINE_CLASS(Texture, Object)
    ZUVEV_TEST_ENGINE_CLASS(RenderTexture, Texture)
    ZUVEV_TEST_ENGINE_CLASS(StateMachineBehaviour, ScriptableObject)
    ZUVEV_TEST_ENGINE_CLASS(Collision, System::Object)
    ZUVEV_TEST_ENGINE_CLASS(Collision2D, System::Object)
    ZUVEV_TEST_ENGINE_CLASS(BitStream, System::Object)
    ZUVEV_TEST_ENGINE_CLASS(NetworkMessageInfo, System::Object)
    ZUVEV_TEST_ENGINE_CLASS(RPC, System::Attribute)
    ZUVEV_TEST_ENGINE_CLASS(SharedBetweenAnimatorsAttribute, System::Attribute)
    ZUVEV_TEST_ENGINE_CLASS(DisallowMultipleComponent, System::Attribute)
    ZUVEV_TEST_ENGINE_CLASS(ImageEffectOpaque, System::Attribute)
    ZUVEV_TEST_ENGINE_CLASS(ImageEffectTransformsToLDR, System::Attribute)
    ZUVEV_TEST_ENGINE_CLASS(UserAuthorizationDialog, MonoBehaviour)
#undef ZUVEV_TEST_ENGINE_CLASS

    // Given to a script class once per required type (inherited).
    class RequireComponent : public System::Attribute
    {
        VU2RID_CLASS(RequireComponent, System::Attribute)
    public:
        System::Type* m_Type0;
        void Ctor(System::Type* type) { m_Type0 = type; }
    };
}

namespace TestEngineImage
{
    // Queues the registration of the engine images (once per process).
    void Queue();
    // Queue, then Vu2Rid::StartRuntimeForTests.
    void StartRuntime();

    // What StackTraceUtility answers. ExtractStackTrace returns the trace (it
    // throws when throwing is set); PostprocessStacktrace returns the prefix
    // followed by the trace; ExtractStringFromExceptionInternal gives the
    // exception's "Class: message" and the exception trace.
    struct StackTraceTexts
    {
        std::string currentTrace = "at Game.Player.Update ()";
        bool extractThrows = false;
        std::string strippedPrefix = "stripped: ";
        bool postprocessThrows = false;
        std::string exceptionTrace = "at Game.Player.Throw ()";
        bool exceptionExtractThrows = false;
    };
    StackTraceTexts& Texts();

    // Calls of UnhandledExceptionHandler.RegisterUECatcher and
    // StackTraceUtility.SetProjectFolder so far, and the last folder given.
    int RegisterUECatcherCalls();
    int SetProjectFolderCalls();
    std::string LastProjectFolder();
}
