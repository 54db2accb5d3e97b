#pragma once
// The base of every named asset (class 130, abstract): meshes, textures,
// materials, clips, fonts, shaders, text assets and the others. It adds the
// serialized name "m_Name".
//
// Threads: main thread; a name loaded on the loading thread may be released on the main thread.

#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/EditorExtension.h"

class NamedObject : public EditorExtension
{
public:
    NamedObject(MemLabelIdentifier label, ObjectCreationMode mode);
    ~NamedObject() override;

    // Never null; the empty string until a name is set or loaded.
    const char* GetName() const override { return m_Name.c_str(); }
    // Keeps the current string when the text is the same; otherwise stores the
    // text under the object's own memory label (shared when it is a common string).
    void SetName(const char* name) override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 130; }

    // Abstract: always null.
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    // The serialized name, for the Transfer of each derived class.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Name, "m_Name"); }

protected:
    void ThreadedCleanup() {}

private:
    ConstantString m_Name;
};

void RegisterClass_NamedObject();
