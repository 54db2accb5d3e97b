#include "EngineScriptingAPI/Events/EventRegistration.h"

#include <string>
#include <vector>

#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"
#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/Component.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

namespace ZuvevEngine::Events
{
    namespace
    {
        const char kNamespace[] = "ZuvevEngine.Events";
        Vu2RidImage* s_Image = nullptr;

        struct ObjectCallEntry
        {
            Vu2RidClass* argumentClass;
            Detail::ObjectCallFactory factory;
        };
        // Class records and function pointers only: nothing the collector must see.
        std::vector<ObjectCallEntry>& ObjectCallFactories()
        {
            static std::vector<ObjectCallEntry> s_Factories;
            return s_Factories;
        }
    }

    namespace Detail
    {
        Vu2RidClass* GenericDefinition(const char* family, size_t arity)
        {
            std::string name = std::string(family) + "`" + std::to_string(arity);
            return s_Image != nullptr ? vu2rid_class_from_name(s_Image, kNamespace, name.c_str()) : nullptr;
        }

        void AddObjectCallFactory(Vu2RidClass* argumentClass, ObjectCallFactory factory)
        {
            for (const ObjectCallEntry& entry : ObjectCallFactories())
                if (entry.argumentClass == argumentClass)
                    return;
            ObjectCallFactories().push_back({argumentClass, factory});
        }

        ObjectCallFactory FindObjectCallFactory(Vu2RidClass* argumentClass)
        {
            for (const ObjectCallEntry& entry : ObjectCallFactories())
                if (entry.argumentClass == argumentClass)
                    return entry.factory;
            return nullptr;
        }
    }

    void RegisterEventClasses(Vu2RidImage* image)
    {
        using namespace System::Collections::Generic;
        s_Image = image;
        const char* ns = kNamespace;

        Vu2Rid::RegisterClass<BaseInvokableCall>(image, ns, "BaseInvokableCall");
        Vu2Rid::RegisterGenericInstance<List<BaseInvokableCall*>>(Vu2Rid::ListDefinition(), {Vu2Rid::ClassOf<BaseInvokableCall>()});
        Vu2Rid::RegisterClass<InvokableCallList>(image, ns, "InvokableCallList");
        Vu2Rid::RegisterEnum<PersistentListenerMode>(image, ns, "PersistentListenerMode",
                                                     {{"FromEvent", PersistentListenerMode::FromEvent},
                                                      {"NoArgument", PersistentListenerMode::NoArgument},
                                                      {"ObjectArgument", PersistentListenerMode::ObjectArgument},
                                                      {"IntArgument", PersistentListenerMode::IntArgument},
                                                      {"FloatArgument", PersistentListenerMode::FloatArgument},
                                                      {"StringArgument", PersistentListenerMode::StringArgument},
                                                      {"BoolArgument", PersistentListenerMode::BoolArgument}});
        Vu2Rid::RegisterEnum<ZuvevEventCallState>(image, ns, "ZuvevEventCallState",
                                                  {{"Off", ZuvevEventCallState::Off},
                                                   {"EditorAndRuntime", ZuvevEventCallState::EditorAndRuntime},
                                                   {"RuntimeOnly", ZuvevEventCallState::RuntimeOnly}});
        Vu2Rid::RegisterClass<ArgumentCache>(image, ns, "ArgumentCache");
        Vu2Rid::RegisterClass<PersistentCall>(image, ns, "PersistentCall");
        Vu2Rid::RegisterGenericInstance<List<PersistentCall*>>(Vu2Rid::ListDefinition(), {Vu2Rid::ClassOf<PersistentCall>()});
        Vu2Rid::RegisterClass<PersistentCallGroup>(image, ns, "PersistentCallGroup");
        Vu2Rid::RegisterClass<ZuvevEventBase>(image, ns, "ZuvevEventBase");

        Vu2RidClass* multicast = Vu2Rid::ClassOf<System::MulticastDelegate>();
        for (size_t arity = 1; arity <= 4; ++arity)
        {
            std::string suffix = "`" + std::to_string(arity);
            Vu2Rid::RegisterGenericDefinition(image, ns, ("ZuvevAction" + suffix).c_str(), multicast);
            Vu2Rid::RegisterGenericDefinition(image, ns, ("InvokableCall" + suffix).c_str(), Vu2Rid::ClassOf<BaseInvokableCall>());
            Vu2Rid::RegisterGenericDefinition(image, ns, ("ZuvevEvent" + suffix).c_str(), Vu2Rid::ClassOf<ZuvevEventBase>());
        }
        Vu2Rid::RegisterGenericDefinition(image, ns, "CachedInvokableCall`1", Vu2Rid::ClassOf<BaseInvokableCall>());

        Vu2Rid::RegisterClass<ZuvevAction<>>(image, ns, "ZuvevAction");
        Vu2Rid::RegisterClass<InvokableCall<>>(image, ns, "InvokableCall");
        Vu2Rid::RegisterClass<ZuvevEvent<>>(image, ns, "ZuvevEvent");

        // The one-argument events the engine's script libraries declare.
        RegisterTypedEvent<bool>();
        RegisterTypedEvent<int32_t>();
        RegisterTypedEvent<float>();
        RegisterTypedEvent<Color>();
        RegisterTypedEvent<Vector2>();
        RegisterTypedEvent<System::String*>();

        // The stored-argument listeners of data: int, float, string, bool,
        // and an engine object of each class.
        RegisterCachedCall<int32_t>();
        RegisterCachedCall<float>();
        RegisterCachedCall<System::String*>();
        RegisterCachedCall<bool>();
        RegisterObjectArgumentCalls<ZuvevEngine::Object>();
        RegisterObjectArgumentCalls<Component>();
        RegisterObjectArgumentCalls<Behaviour>();
        RegisterObjectArgumentCalls<MonoBehaviour>();
        RegisterObjectArgumentCalls<Transform>();
        RegisterObjectArgumentCalls<RectTransform>();
        RegisterObjectArgumentCalls<GameObject>();
        RegisterObjectArgumentCalls<ScriptableObject>();
    }
}
