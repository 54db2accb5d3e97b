#pragma once
// A named asset holding one block of text or raw bytes (class 49), and the
// base of the script asset. The content is any bytes: a NUL byte does not end it.
//
// Threads: main thread; loaded on the loading thread like any asset.

#include <string>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class TextAsset : public NamedObject
{
public:
    TextAsset(MemLabelIdentifier label, ObjectCreationMode mode);
    ~TextAsset() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 49; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    void AwakeFromLoad(AwakeFromLoadMode) override {}

    // Replaces the content; the flag is not used.
    virtual bool SetScript(const std::string& script, bool actuallyLoad);
    void SetScript(const std::string& script) { SetScript(script, false); }
    // The class name of a script asset; empty for a text asset.
    virtual const std::string& GetScriptClassName() const;
    // Replaces the content without marking the asset changed.
    void SetScriptDontDirty(const std::string& script) { m_Script = script; }

    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }

    DECLARE_OBJECT_SERIALIZE()

protected:
    void ThreadedCleanup() {}

    std::string m_Script;
    std::string m_PathName;
};

template<class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", 0x4000001);
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName", 1);
    transfer.Align();
}

void RegisterClass_TextAsset();
