#include "Runtime/Scripting/TextAsset.h"

#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

TextAsset::TextAsset(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

TextAsset::~TextAsset() {}

Object* TextAsset::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<TextAsset>(label, mode); }

void TextAsset::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "TextAsset", (int)sizeof(TextAsset), &TextAsset::PRODUCE,
                          false, false);
}

bool TextAsset::SetScript(const std::string& script, bool)
{
    m_Script = script;
    return true;
}

const std::string& TextAsset::GetScriptClassName() const
{
    static const std::string s_Empty;
    return s_Empty;
}

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

void RegisterClass_TextAsset()
{
    RegisterInitializeClassCallback(TextAsset::GetClassIDStatic(), &TextAsset::RegisterClass, nullptr, nullptr, nullptr);
}
