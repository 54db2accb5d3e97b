#pragma once
// The animator until its subsystem exists: an Animator on its class-table
// row with the plain fields the script calls reach (its controller is the
// abstract controller asset of Runtime/Animation), its internal calls, the
// animator's name hash (CRC-32), and the validators of the state-machine
// callbacks, which fill the method-cache slots 21 to 27.
//
// Threads: main thread.

#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class Animator : public Behaviour
{
public:
    Animator(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 95; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Names of the controller's trigger parameters by hash, and whether each is set.
    void AddTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // A name that is no trigger changes nothing.
    void SetTrigger(int hash, bool value);

    std::map<int, bool> m_Triggers;
    // The controller's instance id (0: none); a destroyed one answers null.
    int m_ControllerID = 0;
    // Every set and reset call by name, in order: "Set <name>", "Reset <name>".
    std::vector<std::string> m_TriggerCalls;
};

// The hash of every animator name: the CRC-32 of its UTF-8 bytes.
int AnimatorStringToHash(const std::string& name);

// Gives the animator's row its stand-in and registers the state-machine
// validators (what the animator's class initialization does).
void RegisterAnimationStandIn();
