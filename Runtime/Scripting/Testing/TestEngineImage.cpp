#include "Runtime/Scripting/Testing/TestEngineImage.h"

#include "Runtime/Scripting/Testing/TestEngineSerializationClasses.h"

#include "Platform/ManagedRuntime/Vu2RidReflection.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"

namespace
{
    TestEngineImage::StackTraceTexts s_Texts;
    int s_RegisterUECatcherCalls = 0;
    int s_SetProjectFolderCalls = 0;
    std::string s_LastProjectFolder;

    System::String* NewString(const std::string& text)
    {
        return vu2rid_string_new_len(text.data(), static_cast<uint32_t>(text.size()));
    }

    std::string TextOf(System::String* string)
    {
        if (string == nullptr)
            return std::string();
        std::string text;
        for (int32_t i = 0; i < vu2rid_string_length(string); ++i)
            text += static_cast<char>(vu2rid_string_chars(string)[i]);
        return text;
    }

    void ThrowFromScript() { Vu2Rid::RaiseException("System", "InvalidOperationException", "thrown while tracing"); }
}

namespace ZuvevEngine
{
    class StackTraceUtility : public System::Object
    {
        VU2RID_CLASS(StackTraceUtility, System::Object)
    public:
        static System::String* ExtractStackTrace()
        {
            if (s_Texts.extractThrows)
                ThrowFromScript();
            return NewString(s_Texts.currentTrace);
        }
        static System::String* PostprocessStacktrace(System::String* trace, bool)
        {
            if (s_Texts.postprocessThrows)
                ThrowFromScript();
            return NewString(s_Texts.strippedPrefix + TextOf(trace));
        }
        static void ExtractStringFromExceptionInternal(System::Object* exception, System::String*& message, System::String*& stackTrace)
        {
            if (s_Texts.exceptionExtractThrows)
                Vu2Rid::RaiseException("System", "ArgumentException", "thrown while extracting");
            auto* managed = static_cast<System::Exception*>(exception);
            message = NewString(std::string(vu2rid_class_get_name(vu2rid_object_get_class(exception))) + ": " + TextOf(managed->m_Message));
            stackTrace = NewString(s_Texts.exceptionTrace);
        }
        static void SetProjectFolder(System::String* folder)
        {
            ++s_SetProjectFolderCalls;
            s_LastProjectFolder = TextOf(folder);
        }
    };

    // The same utility as an older engine assembly has it: no PostprocessStacktrace.
    class StackTraceUtilityWithoutPostprocess : public System::Object
    {
        VU2RID_CLASS(StackTraceUtilityWithoutPostprocess, System::Object)
    };

    class UnhandledExceptionHandler : public System::Object
    {
        VU2RID_CLASS(UnhandledExceptionHandler, System::Object)
    public:
        static void RegisterUECatcher() { ++s_RegisterUECatcherCalls; }
    };

    // Component rules of script classes: no editor scripts; the nearest class
    // marked DisallowMultipleComponent; the types of the RequireComponent
    // attributes, bases' included (null when there are none).
    class AttributeHelperEngine : public System::Object
    {
        VU2RID_CLASS(AttributeHelperEngine, System::Object)
    public:
        static bool CheckIsEditorScript(System::Object*) { return false; }
        static System::Object* GetParentTypeDisallowingMultipleInclusion(System::Object* klass)
        {
            System::Type* marker = Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<DisallowMultipleComponent>());
            for (auto* type = static_cast<System::Type*>(klass); type != nullptr; type = type->get_BaseType())
                if (type->GetCustomAttributes(marker, false).Length() != 0)
                    return type;
            return nullptr;
        }
        static System::Object* GetRequiredComponents(System::Object* klass)
        {
            if (klass == nullptr)
                return nullptr;
            Vu2Rid::ArrayOf<System::Object*> found = static_cast<System::Type*>(klass)->GetCustomAttributes(
                Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<RequireComponent>()), true);
            if (found.Length() == 0)
                return nullptr;
            Vu2Rid::ArrayOf<System::Type*> types = Vu2Rid::ArrayOf<System::Type*>::New(found.Length());
            for (uintptr_t i = 0; i < found.Length(); ++i)
                types[i] = static_cast<RequireComponent*>(found[i])->m_Type0;
            return reinterpret_cast<System::Object*>(types.array);
        }
    };

    // Calls a method by name through reflection, fitting the argument.
    class SetupCoroutine : public System::Object
    {
        VU2RID_CLASS(SetupCoroutine, System::Object)
    public:
        static System::Object* InvokeMember(System::Object* behaviour, System::String* name, System::Object* variable)
        {
            Vu2Rid::ArrayOf<System::Object*> arguments;
            if (variable != nullptr)
            {
                arguments = Vu2Rid::ArrayOf<System::Object*>::New(1);
                arguments[0] = variable;
            }
            return behaviour->GetType()->InvokeMember(name, 308, nullptr, behaviour, arguments);
        }
    };

}

VU2RID_DESCRIBE(ZuvevEngine::Object)
{
    VU2RID_FIELD(m_InstanceID);
    VU2RID_FIELD(m_CachedPtr);
}
VU2RID_DESCRIBE(ZuvevEngine::Component) {}
VU2RID_DESCRIBE(ZuvevEngine::Behaviour) {}
VU2RID_DESCRIBE(ZuvevEngine::MonoBehaviour) {}
VU2RID_DESCRIBE(ZuvevEngine::ScriptableObject) {}
VU2RID_DESCRIBE(ZuvevEngine::ZuvevException) {}
VU2RID_DESCRIBE(ZuvevEngine::StackTraceUtility)
{
    VU2RID_METHOD(ExtractStackTrace);
    VU2RID_METHOD(PostprocessStacktrace);
    VU2RID_METHOD(ExtractStringFromExceptionInternal);
    VU2RID_METHOD(SetProjectFolder);
}
VU2RID_DESCRIBE(ZuvevEngine::StackTraceUtilityWithoutPostprocess)
{
    c.Method<&ZuvevEngine::StackTraceUtility::ExtractStackTrace>("ExtractStackTrace");
    c.Method<&ZuvevEngine::StackTraceUtility::ExtractStringFromExceptionInternal>("ExtractStringFromExceptionInternal");
    c.Method<&ZuvevEngine::StackTraceUtility::SetProjectFolder>("SetProjectFolder");
}
VU2RID_DESCRIBE(ZuvevEngine::UnhandledExceptionHandler) { VU2RID_METHOD(RegisterUECatcher); }
VU2RID_DESCRIBE(ZuvevEngine::AttributeHelperEngine)
{
    VU2RID_METHOD(CheckIsEditorScript);
    VU2RID_METHOD(GetParentTypeDisallowingMultipleInclusion);
    VU2RID_METHOD(GetRequiredComponents);
}
VU2RID_DESCRIBE(ZuvevEngine::SetupCoroutine) { VU2RID_METHOD(InvokeMember); }
VU2RID_DESCRIBE(ZuvevEngine::RequireComponent)
{
    VU2RID_FIELD(m_Type0);
    VU2RID_CONSTRUCTOR(Ctor);
    c.AttributeUsage(Vu2Rid::kAttributeTargetClass, true, true);
}
VU2RID_DESCRIBE(ZuvevEngine::DisallowMultipleComponent) { c.AttributeUsage(Vu2Rid::kAttributeTargetClass, false, false); }
VU2RID_DESCRIBE(ZuvevEngine::ImageEffectOpaque) { c.AttributeUsage(Vu2Rid::kAttributeTargetMethod, false, true); }
VU2RID_DESCRIBE(ZuvevEngine::ImageEffectTransformsToLDR) { c.AttributeUsage(Vu2Rid::kAttributeTargetMethod, false, true); }
VU2RID_DESCRIBE(ZuvevEngine::UserAuthorizationDialog) {}
VU2RID_DESCRIBE(ZuvevEngine::Transform)
{
    VU2RID_VIRTUAL(GetEnumerator);
    c.Implements<System::Collections::IEnumerable>();
}
VU2RID_DESCRIBE(ZuvevEngine::GameObject) {}
VU2RID_DESCRIBE(ZuvevEngine::Camera) {}
VU2RID_DESCRIBE(ZuvevEngine::Texture) {}
VU2RID_DESCRIBE(ZuvevEngine::RenderTexture) {}
VU2RID_DESCRIBE(ZuvevEngine::StateMachineBehaviour) {}
VU2RID_DESCRIBE(ZuvevEngine::Collision) {}
VU2RID_DESCRIBE(ZuvevEngine::Collision2D) {}
VU2RID_DESCRIBE(ZuvevEngine::BitStream) {}
VU2RID_DESCRIBE(ZuvevEngine::NetworkMessageInfo) {}
VU2RID_DESCRIBE(ZuvevEngine::RPC) { c.AttributeUsage(Vu2Rid::kAttributeTargetMethod, false, true); }
VU2RID_DESCRIBE(ZuvevEngine::SharedBetweenAnimatorsAttribute) { c.AttributeUsage(Vu2Rid::kAttributeTargetClass, false, true); }

namespace
{
    void RegisterEngineImages()
    {
        using namespace ZuvevEngine;
        Vu2RidImage* image = Vu2Rid::RegisterImage("ZuvevEngine.dll");
        const char* ns = "ZuvevEngine";
        Vu2Rid::RegisterClass<Object>(image, ns, "Object");
        Vu2Rid::RegisterClass<Component>(image, ns, "Component");
        Vu2Rid::RegisterClass<Behaviour>(image, ns, "Behaviour");
        Vu2Rid::RegisterClass<MonoBehaviour>(image, ns, "MonoBehaviour");
        Vu2Rid::RegisterClass<ScriptableObject>(image, ns, "ScriptableObject");
        Vu2Rid::RegisterClass<ZuvevException>(image, ns, "ZuvevException");
        Vu2Rid::RegisterClass<StackTraceUtility>(image, ns, "StackTraceUtility");
        Vu2Rid::RegisterClass<UnhandledExceptionHandler>(image, ns, "UnhandledExceptionHandler");
        Vu2Rid::RegisterClass<AttributeHelperEngine>(image, ns, "AttributeHelperEngine");
        Vu2Rid::RegisterClass<Transform>(image, ns, "Transform");
        Vu2Rid::RegisterClass<GameObject>(image, ns, "GameObject");
        Vu2Rid::RegisterClass<Camera>(image, ns, "Camera");
        Vu2Rid::RegisterClass<Texture>(image, ns, "Texture");
        Vu2Rid::RegisterClass<RenderTexture>(image, ns, "RenderTexture");
        Vu2Rid::RegisterClass<StateMachineBehaviour>(image, ns, "StateMachineBehaviour");
        Vu2Rid::RegisterClass<Collision>(image, ns, "Collision");
        Vu2Rid::RegisterClass<Collision2D>(image, ns, "Collision2D");
        Vu2Rid::RegisterClass<BitStream>(image, ns, "BitStream");
        Vu2Rid::RegisterClass<NetworkMessageInfo>(image, ns, "NetworkMessageInfo");
        Vu2Rid::RegisterClass<RPC>(image, ns, "RPC");
        Vu2Rid::RegisterClass<SharedBetweenAnimatorsAttribute>(image, ns, "SharedBetweenAnimatorsAttribute");
        Vu2Rid::RegisterClass<SetupCoroutine>(image, ns, "SetupCoroutine");
        Vu2Rid::RegisterClass<RequireComponent>(image, ns, "RequireComponent");
        Vu2Rid::RegisterClass<DisallowMultipleComponent>(image, ns, "DisallowMultipleComponent");
        Vu2Rid::RegisterClass<ImageEffectOpaque>(image, ns, "ImageEffectOpaque");
        Vu2Rid::RegisterClass<ImageEffectTransformsToLDR>(image, ns, "ImageEffectTransformsToLDR");
        Vu2Rid::RegisterClass<UserAuthorizationDialog>(image, ns, "UserAuthorizationDialog");
        TestEngineImage::RegisterSerializationClasses(image);

        Vu2RidImage* older = Vu2Rid::RegisterImage("ZuvevEngineWithoutPostprocess.dll");
        Vu2Rid::RegisterClass<StackTraceUtilityWithoutPostprocess>(older, ns, "StackTraceUtility");
    }
}

namespace TestEngineImage
{
    void Queue()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterEngineImages), true);
        (void)s_Queued;
    }

    // Queued when the program is linked with the image, before any test runs.
    const bool s_QueuedAtLoad = (Queue(), true);

    void StartRuntime()
    {
        Queue();
        Vu2Rid::StartRuntimeForTests();
    }

    StackTraceTexts& Texts() { return s_Texts; }
    int RegisterUECatcherCalls() { return s_RegisterUECatcherCalls; }
    int SetProjectFolderCalls() { return s_SetProjectFolderCalls; }
    std::string LastProjectFolder() { return s_LastProjectFolder; }
}
