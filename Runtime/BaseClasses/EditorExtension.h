#pragma once
// The common base of game objects, components and named assets (class 18).
// It adds no field and no behaviour of its own.

#include "Runtime/BaseClasses/Object.h"

class EditorExtension : public Object
{
public:
    EditorExtension(MemLabelIdentifier label, ObjectCreationMode mode);
    ~EditorExtension() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 18; }

    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

protected:
    // The clean-up step of the destructor.
    void ThreadedCleanup() {}
};

void RegisterClass_EditorExtension();
