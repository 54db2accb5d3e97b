#include "EngineScriptingAPI/Events/EventTestClasses.h"

#include "EngineScriptingAPI/Events/EventRegistration.h"

VU2RID_DESCRIBE(EventTests::ListenerBase)
{
    VU2RID_FIELD(m_Name);
    VU2RID_PRIVATE_METHOD(Secret);
}
VU2RID_DESCRIBE(EventTests::Listener)
{
    VU2RID_METHOD(OnVoid);
    VU2RID_METHOD(OnInt);
    VU2RID_METHOD(OnFloat);
    VU2RID_METHOD(OnString);
    VU2RID_METHOD(OnBool);
    VU2RID_METHOD(OnObject);
    VU2RID_METHOD(OnGameObject);
    VU2RID_METHOD(OnPair);
    VU2RID_METHOD(OnHolder);
    VU2RID_METHOD(Take);
    VU2RID_METHOD(Throw);
}
VU2RID_DESCRIBE(EventTests::Holder) { VU2RID_FIELD(m_OnClick); }
VU2RID_DESCRIBE(EventTests::Plain)
{
    VU2RID_FIELD(m_Sum);
    VU2RID_METHOD(OnFloat);
    VU2RID_METHOD(StaticFloat);
    VU2RID_METHOD(Count);
    VU2RID_METHOD(Add);
}
VU2RID_DESCRIBE(EventTests::Meddler)
{
    VU2RID_FIELD(m_Event);
    VU2RID_FIELD(m_Add);
    VU2RID_FIELD(m_Remove);
    VU2RID_FIELD(m_Reinvoke);
    VU2RID_METHOD(OnFloat);
}

namespace EventTests
{
    std::vector<std::string>& Calls()
    {
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

    std::string Text(System::Object* value)
    {
        if (value == nullptr)
            return "null";
        if (auto* listener = Vu2Rid::As<ListenerBase>(value))
            return Vu2Rid::ToUTF8(listener->m_Name);
        if (auto* object = Vu2Rid::As<ZuvevEngine::Object>(value))
            return "object " + std::to_string(object->m_InstanceID);
        return Vu2Rid::ToUTF8(value->ToString());
    }

    namespace
    {
        void Record(System::Object* self, const char* method, const std::string& argument = "")
        {
            Calls().push_back((self != nullptr ? Text(self) : std::string("static")) + "." + method + "(" + argument + ")");
        }
    }

    void ListenerBase::Secret() { Record(this, "Secret"); }
    void Listener::OnVoid() { Record(this, "OnVoid"); }
    void Listener::OnInt(int32_t value) { Record(this, "OnInt", std::to_string(value)); }
    void Listener::OnFloat(float value) { Record(this, "OnFloat", Text(Vu2Rid::Box(value))); }
    void Listener::OnString(System::String* value) { Record(this, "OnString", Text(value)); }
    void Listener::OnBool(bool value) { Record(this, "OnBool", value ? "true" : "false"); }
    void Listener::OnObject(ZuvevEngine::Object* value) { Record(this, "OnObject", Text(value)); }
    void Listener::OnGameObject(ZuvevEngine::GameObject* value) { Record(this, "OnGameObject", Text(value)); }
    void Listener::OnPair(System::String* text, ZuvevEngine::Object* object) { Record(this, "OnPair", Text(text) + ", " + Text(object)); }
    void Listener::OnHolder(Holder* value) { Record(this, "OnHolder", Text(value)); }
    void Listener::Take(System::Object* value) { Record(this, "Take", Text(value)); }
    void Listener::Throw(float) { Vu2Rid::RaiseException("System", "InvalidOperationException", "listener failed"); }

    void Plain::OnFloat(float value) { Record(nullptr, "Plain.OnFloat", Text(Vu2Rid::Box(value))); }
    void Plain::StaticFloat(float value) { Record(nullptr, "StaticFloat", Text(Vu2Rid::Box(value))); }
    void Plain::Count(float value)
    {
        ++s_Count;
        s_Sum += value;
    }

    void Meddler::OnFloat(float value)
    {
        Calls().push_back("meddler(" + Text(Vu2Rid::Box(value)) + ")");
        if (m_Add != nullptr)
            m_Event->AddListener(m_Add);
        if (m_Remove != nullptr)
            m_Event->RemoveListener(m_Remove);
        m_Add = nullptr;
        m_Remove = nullptr;
        if (m_Reinvoke != 0.0f)
        {
            float again = m_Reinvoke;
            m_Reinvoke = 0.0f;
            m_Event->Invoke(again);
        }
    }

    namespace
    {
        template<class T>
        T* NewWrapper(int32_t instanceID, bool alive)
        {
            T* wrapper = static_cast<T*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<T>()));
            wrapper->m_InstanceID = instanceID;
            wrapper->m_CachedPtr = alive ? reinterpret_cast<void*>(uintptr_t{0x1000}) : nullptr;
            return wrapper;
        }
    }

    Listener* NewListener(const char* name, int32_t instanceID, bool alive)
    {
        Listener* listener = NewWrapper<Listener>(instanceID, alive);
        listener->m_Name = Vu2Rid::NewString(name);
        return listener;
    }

    ZuvevEngine::GameObject* NewGameObject(int32_t instanceID, bool alive) { return NewWrapper<ZuvevEngine::GameObject>(instanceID, alive); }

    namespace
    {
        void RegisterImage()
        {
            Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-EventTests.dll");
            Vu2Rid::RegisterClass<ListenerBase>(image, "Game", "ListenerBase");
            Vu2Rid::RegisterClass<Listener>(image, "Game", "Listener");
            Vu2Rid::RegisterClass<Holder>(image, "Game", "Holder");
            Vu2Rid::RegisterClass<Plain>(image, "Game", "Plain");
            Vu2Rid::RegisterClass<Meddler>(image, "Game", "Meddler");
            ZuvevEngine::Events::RegisterTypedEvent<System::String*, ZuvevEngine::Object*>();
            ZuvevEngine::Events::RegisterObjectArgumentCalls<Listener>();
        }
    }

    void RegisterTestClasses()
    {
        static const bool s_Registered = (Vu2Rid::QueueImageRegistration(RegisterImage), true);
        (void)s_Registered;
    }
}
