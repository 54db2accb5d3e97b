#include "Runtime/BaseClasses/NamedObject.h"

#include <cstring>

NamedObject::NamedObject(MemLabelIdentifier label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
{
}

NamedObject::~NamedObject()
{
    ThreadedCleanup();
}

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.assign(name, GetMemoryLabel());
}

Object* NamedObject::PRODUCE(MemLabelIdentifier, ObjectCreationMode)
{
    return nullptr;
}

void NamedObject::RegisterClass()
{
    if (Object::ClassIDToRTTI(EditorExtension::GetClassIDStatic()) == nullptr)
        EditorExtension::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), EditorExtension::GetClassIDStatic(), "NamedObject", (int)sizeof(NamedObject),
                          &NamedObject::PRODUCE, true, false);
}

void RegisterClass_NamedObject()
{
    RegisterInitializeClassCallback(NamedObject::GetClassIDStatic(), &NamedObject::RegisterClass, nullptr, nullptr, nullptr);
}
