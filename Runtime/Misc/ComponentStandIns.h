#pragma once
// Stand-ins for the component and asset classes that the object life cycle
// works with before their own areas exist: cameras, 2D and 3D physics bodies,
// 2D colliders and joints, the 2D physics material, and the script component. Each gives its row of the class table a factory
// through the class-table hook (SetClassTableStandIn), so the real class
// replaces it by switching its row. They keep only what the life cycle relies
// on: class identity, the enabled switch, and for scripts their class, script
// asset, update-list registration and destruction mark. The script asset
// itself is the real one (Runtime/Scripting/MonoScript.h); only its inline
// members are used here.
//
// Threads: main thread.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/ScriptingStandIn.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Scripting/MonoScript.h"

// A behaviour that registers with nothing.
#define ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(ClassName, ClassID)                            \
    class ClassName : public Behaviour                                                  \
    {                                                                                   \
    public:                                                                             \
        ClassName(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {} \
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }   \
        static int GetClassIDStatic() { return ClassID; }                               \
        void AddToManager() override {}                                                 \
        void RemoveFromManager() override {}                                            \
    };

#define ZUVEV_DECLARE_STAND_IN_COMPONENT(ClassName, ClassID)                            \
    class ClassName : public Zuvev::Component                                           \
    {                                                                                   \
    public:                                                                             \
        ClassName(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {} \
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }   \
        static int GetClassIDStatic() { return ClassID; }                               \
    };

ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(Camera, 20)
ZUVEV_DECLARE_STAND_IN_COMPONENT(Rigidbody2D, 50)
ZUVEV_DECLARE_STAND_IN_COMPONENT(Rigidbody, 54)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(CircleCollider2D, 58)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(PolygonCollider2D, 60)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(BoxCollider2D, 61)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(EdgeCollider2D, 68)
ZUVEV_DECLARE_STAND_IN_BEHAVIOUR(HingeJoint2D, 233)

// Gives the stand-ins' rows their factories and installs the script hooks
// (script assignment on add, execution order in the awake queue). Call once
// before the classes are initialized; a program that has the real classes
// does not call it.
void RegisterComponentStandIns();

#undef ZUVEV_DECLARE_STAND_IN_BEHAVIOUR
#undef ZUVEV_DECLARE_STAND_IN_COMPONENT

// A shared asset that scene objects refer to.
class PhysicsMaterial2D : public NamedObject
{
public:
    PhysicsMaterial2D(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 62; }

    float m_Friction = 0.4f;

    DECLARE_OBJECT_SERIALIZE()
};

template<class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Friction, "friction");
}

// Until script components work on the runtime's classes, the life cycle
// reads a script asset's class from the class record attached to it here
// (the kind, update flags, Awake and attributes the component needs).
void SetScriptRecord(MonoScript& script, ScriptingStandIn::ScriptingClassPtr record);
// Null when none is attached.
ScriptingStandIn::ScriptingClassPtr ScriptRecordOf(const MonoScript& script);
// The live script asset of lowest instance ID with the record attached; null
// for a null record or when none is loaded.
MonoScript* FindScriptByRecord(ScriptingStandIn::ScriptingClassPtr record);

// The script manager's lookup of a script asset by class name, which the
// scripting library installs when it registers the script asset class;
// null answers while none is installed.
typedef MonoScript* RuntimeScriptByNameFinder(const char* className);
void SetRuntimeScriptByNameFinder(RuntimeScriptByNameFinder* finder);
MonoScript* FindRuntimeScriptByName(const char* className);

// A script component. Its serialized fields stand in for those of a script:
// the script reference, one object reference and one number.
class MonoBehaviour : public Behaviour
{
public:
    MonoBehaviour(MemLabelIdentifier label, ObjectCreationMode mode);
    ~MonoBehaviour() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 114; }

    // Gives a fresh component its script: the asset's class, or the class
    // and its loaded asset when one exists.
    void SetScript(MonoScript* script);
    void SetClass(ScriptingStandIn::ScriptingClassPtr klass);
    // The script of the source, before cloning copies its fields. Takes the
    // source's script asset only from the instance-ID map, never loading it:
    // cloning runs this under the object-creation lock and resolves the
    // sources' scripts before taking it.
    void SetScriptingDataFrom(const MonoBehaviour& source);

    ScriptingStandIn::ScriptingClassPtr GetClass() const { return m_Class; }
    const PPtr<MonoScript>& GetScript() const { return m_Script; }
    const char* GetScriptClassName() const { return ScriptingStandIn::scripting_class_get_name(m_Class); }
    std::string GetScriptFullClassName() const;
    // The script's execution order; 0 without a loaded script.
    int GetExecutionOrder() const;

    // Registers as a behaviour; on a load or instantiation wake-up also runs the script's Awake.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Marks the behaviour as being destroyed; a second call logs and does nothing more.
    void WillDestroyComponent() override;
    bool IsDestroying() const { return m_WillDestroy; }

    void AddToManager() override;
    void RemoveFromManager() override;

    PPtr<Object> m_Target;  // stands in for a script's reference field
    int m_Value = 0;        // stands in for a script's number field

    DECLARE_OBJECT_SERIALIZE()

protected:
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;

private:
    PPtr<MonoScript> m_Script;
    ScriptingStandIn::ScriptingClassPtr m_Class = nullptr;
    bool m_WillDestroy = false;
};

template<class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_Target, "m_Target");
    transfer.Transfer(m_Value, "m_Value");
}
