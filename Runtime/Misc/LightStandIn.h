#pragma once
// Stand-in for the light (class 108) until the lighting subsystem exists: a
// behaviour that keeps its shadow type (0 none, 1 hard, 2 soft), serialized
// as the light's "m_Shadows" settings with only their "m_Type".
// RegisterLightStandIn gives the class-table row this implementation; call it
// before RegisterAllClasses.
//
// Threads: main thread.

#include "Runtime/Misc/Behaviour.h"

class Light : public Behaviour
{
public:
    Light(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 108; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    void SetShadowType(int type) { m_ShadowType = type; }
    int GetShadowType() const { return m_ShadowType; }

    DECLARE_OBJECT_SERIALIZE()

private:
    int m_ShadowType = 0;
};

void RegisterLightStandIn();
