#include "Runtime/BaseClasses/EditorExtension.h"

EditorExtension::EditorExtension(MemLabelIdentifier label, ObjectCreationMode mode)
    : Object(label, mode)
{
}

EditorExtension::~EditorExtension()
{
    ThreadedCleanup();
}

Object* EditorExtension::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<EditorExtension>(label, mode);
}

void EditorExtension::RegisterClass()
{
    if (Object::ClassIDToRTTI(Object::GetClassIDStatic()) == nullptr)
        Object::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Object::GetClassIDStatic(), "EditorExtension", (int)sizeof(EditorExtension),
                          &EditorExtension::PRODUCE, false, false);
}

void RegisterClass_EditorExtension()
{
    RegisterInitializeClassCallback(EditorExtension::GetClassIDStatic(), &EditorExtension::RegisterClass, nullptr, nullptr, nullptr);
}
