#pragma once
// Engine messages: one static record per message that engine code sends to
// components (the transform moved, a component was added, a collision began).
// At start-up every record without the notification option gets a dense ID,
// the position of its name in byte order among those records; dispatch
// (MessageHandler.h) indexes its tables with that ID.
//
// Threads: records are registered and given IDs during start-up on the main
// thread and only read afterwards.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/stl_allocator.h"

class Object;

struct MessageIdentifier
{
    enum Options
    {
        kMessageNone = 0,
        kMessageToScripts = 1 << 0,      // delivered to script components through the general handler
        kMessageNotification = 1 << 1,   // gets no ID and takes no part in dispatch
        kMessageSkipDisabled = 1 << 2,   // disabled script components do not receive it
    };

    // What a message's argument carries (parameterClassID): 0 none, a class ID
    // for an engine object of that class, or one of these value kinds.
    enum ParameterKind
    {
        kNoParameter = 0,
        kIntParameter = 100000,
        kBoolParameter = 100001,
        kFloatParameter = 100002,
        kScriptObjectParameter = 100003,
        kCollisionParameter = 100004,
        kVelocityParameter = 100005,
        kRootMotionParameter = 100006,
        kCollision2DParameter = 100007,
        kMixerFloatParameter = 100008,
        kMixerBoolParameter = 100009,
        kCollider2DUpdateParameter = 100010,
    };

    const char* messageName;
    const char* scriptParamClassName;   // script-side type of an int-valued message, or null
    int messageID;                      // -1 until assigned, and for ever for notifications
    int parameterClassID;
    int options;

    constexpr MessageIdentifier(const char* name, int parameterKind, int options, const char* scriptParamClassName = nullptr)
        : messageName(name), scriptParamClassName(scriptParamClassName), messageID(-1), parameterClassID(parameterKind), options(options) {}

    typedef std::vector<MessageIdentifier*, stl_allocator<MessageIdentifier*, kMemPermanent> > RegisteredMessages;
    // Name to a copy of the first record of that name; names in byte order.
    typedef std::map<std::string, MessageIdentifier> SortedMessages;

    // Appends the built-in records in their registration order (creating the list
    // when needed); StaticDestroy empties and frees it. Run by the start-up registry.
    static void StaticInitialize(void* = nullptr);
    static void StaticDestroy(void* = nullptr);

    // The registered records in registration order; empty before StaticInitialize.
    static RegisteredMessages& GetRegisteredMessages();

    // The records whose notification option equals notifications, one per name.
    // A later record of a name already taken whose parameter kind, script type
    // (compared as the same text pointer) or options differ is reported as an
    // error; the first one is kept.
    static SortedMessages GetSortedMessages(bool notifications);
    static SortedMessages GetSortedMessages(const RegisteredMessages& records, bool notifications);
};

// The argument of every send: the kind of the value carried (0 for none), the
// value (integer, bool, a float's bits or an object pointer) and, for kind
// 100003, a script object handle. An empty argument is all zeros.
struct MessageData
{
    int type = 0;
    intptr_t data = 0;
    void* scriptObject = nullptr;

    MessageData() = default;

    static MessageData Int(int value) { MessageData d; d.type = MessageIdentifier::kIntParameter; d.data = value; return d; }
    static MessageData Bool(bool value) { MessageData d; d.type = MessageIdentifier::kBoolParameter; d.data = value ? 1 : 0; return d; }
    static MessageData Float(float value);
    // kind: the parameter class ID the receiver sees (for example 2 for a component).
    static MessageData ObjectPtr(Object* object, int kind) { MessageData d; d.type = kind; d.data = reinterpret_cast<intptr_t>(object); return d; }

    int GetInt() const { return (int)data; }
    bool GetBool() const { return data != 0; }
    float GetFloat() const;
    template<class T> T* GetObjectPtr() const { return reinterpret_cast<T*>(data); }
};

// The built-in messages (71 records, 70 with an ID). The two visibility records
// carry a suffix: the object event codes already use the plain names.
extern MessageIdentifier kForceRecreateCollider;
extern MessageIdentifier kAnimatorIK;
extern MessageIdentifier kAnimatorMove;
extern MessageIdentifier kAnimatorMoveBuiltin;
extern MessageIdentifier kPlayerFocus;
extern MessageIdentifier kPlayerPause;
extern MessageIdentifier kPlayerQuit;
extern MessageIdentifier kBecameInvisibleMessage;
extern MessageIdentifier kBecameVisibleMessage;
extern MessageIdentifier kBeforeTransformParentChanged;
extern MessageIdentifier kCanvasGroupChanged;
extern MessageIdentifier kCanvasHierarchyChanged;
extern MessageIdentifier kChangeAudioMixerBypassGroupEffects;
extern MessageIdentifier kChangeAudioMixerBypassSingleEffect;
extern MessageIdentifier kChangeAudioMixerFloat;
extern MessageIdentifier kChangeAudioMixerMute;
extern MessageIdentifier kChangeAudioMixerSolo;
extern MessageIdentifier kEnterContact;
extern MessageIdentifier kCollisionEnter2D;
extern MessageIdentifier kExitContact;
extern MessageIdentifier kCollisionExit2D;
extern MessageIdentifier kStayContact;
extern MessageIdentifier kCollisionStay2D;
extern MessageIdentifier kConnectedToServer;
extern MessageIdentifier kControllerColliderHit;
extern MessageIdentifier kDidAddComponent;
extern MessageIdentifier kDidDeleteBillboard;
extern MessageIdentifier kDidDeleteMotion;
extern MessageIdentifier kDidModifyAnimatorController;
extern MessageIdentifier kDidModifyAudioMixer;
extern MessageIdentifier kDidModifyAvatar;
extern MessageIdentifier kDidModifyBillboardBounds;
extern MessageIdentifier kDidModifyMesh;
extern MessageIdentifier kDidModifyBounds;
extern MessageIdentifier kDidDeleteMesh;
extern MessageIdentifier kDidModifyValidity;
extern MessageIdentifier kDidModifyMotion;
extern MessageIdentifier kDidRemoveComponent;
extern MessageIdentifier kDidVelocityChange;
extern MessageIdentifier kDisconnectedFromMasterServer;
extern MessageIdentifier kDisconnectedFromServer;
extern MessageIdentifier kConnectionAttemptFailed;
extern MessageIdentifier kMasterServerConnectionAttemptFailed;
extern MessageIdentifier kJointBreak;
extern MessageIdentifier kJointBreak2D;
extern MessageIdentifier kLayerChanged;
extern MessageIdentifier kSceneWasLoaded;
extern MessageIdentifier kMasterServerEvent;
extern MessageIdentifier kMovieEvent;
extern MessageIdentifier kParticleCollisionEvent;
extern MessageIdentifier kPlayerConnected;
extern MessageIdentifier kPlayerDisconnected;
extern MessageIdentifier kPostRender;
extern MessageIdentifier kPreCull;
extern MessageIdentifier kPreRender;
extern MessageIdentifier kOnRectTransformDimensionsChange;
extern MessageIdentifier kOnRectTransformRemoved;
extern MessageIdentifier kServerInitialized;
extern MessageIdentifier kTerrainChanged;
extern MessageIdentifier kTransformChanged;
extern MessageIdentifier kTransformChildrenChanged;
extern MessageIdentifier kTransformParentChanged;
extern MessageIdentifier kEnterTrigger;
extern MessageIdentifier kTriggerEnter2D;
extern MessageIdentifier kExitTrigger;
extern MessageIdentifier kTriggerExit2D;
extern MessageIdentifier kStayTrigger;
extern MessageIdentifier kTriggerStay2D;
extern MessageIdentifier kUpdateCollider2D;
extern MessageIdentifier kOnWillRenderObject;
extern MessageIdentifier kDestroyedComponentNotification;
