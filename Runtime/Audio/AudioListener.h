#pragma once
// The ear of the scene (class 81): while enabled it is in the audio
// manager's listener list and tells the kit where listener 0 is, how it
// moves and where it faces (every frame, or every fixed step under a rigid
// body), and it puts the filter DSPs of its game object on the group every
// effect-taking source passes through. The manager's current listener is
// the one enabled last.
//
// Threads: main thread.

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class AudioListener : public AudioBehaviour
{
public:
    AudioListener(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioListener() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 81; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // A filter added later to the game object joins the listener group at once.
    static void InitializeClass();
    // Only the behaviour's fields.
    DECLARE_OBJECT_SERIALIZE()

    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Sends position, velocity (from the last position and the current
    // step's inverse delta time), up and forward to the kit.
    void DoUpdate();
    // Moves the filter DSPs of the game object onto the manager's
    // "FX_IgnoreVol" group, in component order; a script filter that a source
    // of the object plays stays with it, the others are held by the listener.
    void ApplyFilters();
    // The built-in filters' clean-up before the kit closes.
    void Cleanup();

    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    // The position sent last.
    const Vector3f& GetPosition() const { return m_LastPosition; }
    ListNode<AudioListener>& GetNode() { return m_Node; }

private:
    int UpdateMode();
    // Every component of the game object, in order.
    template<class Function>
    void ForEachFilterComponent(Function function);

    Vector3f m_LastPosition = Vector3f(0, 0, 0);
    int m_VelocityUpdateMode = 0; // 0 undecided, 1 fixed step, 2 every frame
    Matrix4x4f m_WorldToLocal;
    ListNode<AudioListener> m_Node{ this };
};

void RegisterClass_AudioListener();
