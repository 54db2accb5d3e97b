#include "Runtime/Misc/PreloadData.h"

PreloadData::PreloadData(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

PreloadData::~PreloadData()
{
}

void PreloadData::GetInstanceIDArray(dynamic_array<int>& out) const
{
    out.resize_uninitialized(m_Assets.size());
    for (size_t i = 0; i < m_Assets.size(); ++i)
        out[i] = m_Assets[i].GetInstanceID();
}

Object* PreloadData::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<PreloadData>(label, mode);
}

void PreloadData::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "PreloadData", (int)sizeof(PreloadData),
                          &PreloadData::PRODUCE, false, false);
}

IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

void RegisterClass_PreloadData()
{
    RegisterInitializeClassCallback(PreloadData::GetClassIDStatic(), &PreloadData::RegisterClass, nullptr, nullptr, nullptr);
}
