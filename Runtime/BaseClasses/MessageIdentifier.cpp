#include "Runtime/BaseClasses/MessageIdentifier.h"

#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

MessageIdentifier kEnterTrigger("OnTriggerEnter", 56, MessageIdentifier::kMessageToScripts);
MessageIdentifier kExitTrigger("OnTriggerExit", 56, MessageIdentifier::kMessageToScripts);
MessageIdentifier kStayTrigger("OnTriggerStay", 56, MessageIdentifier::kMessageToScripts);
MessageIdentifier kEnterContact("OnCollisionEnter", MessageIdentifier::kCollisionParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kExitContact("OnCollisionExit", MessageIdentifier::kCollisionParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kStayContact("OnCollisionStay", MessageIdentifier::kCollisionParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kCollisionEnter2D("OnCollisionEnter2D", MessageIdentifier::kCollision2DParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kCollisionExit2D("OnCollisionExit2D", MessageIdentifier::kCollision2DParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kCollisionStay2D("OnCollisionStay2D", MessageIdentifier::kCollision2DParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kTriggerEnter2D("OnTriggerEnter2D", 53, MessageIdentifier::kMessageToScripts);
MessageIdentifier kTriggerExit2D("OnTriggerExit2D", 53, MessageIdentifier::kMessageToScripts);
MessageIdentifier kTriggerStay2D("OnTriggerStay2D", 53, MessageIdentifier::kMessageToScripts);
MessageIdentifier kJointBreak2D("OnJointBreak2D", 230, MessageIdentifier::kMessageToScripts);
MessageIdentifier kJointBreak("OnJointBreak", MessageIdentifier::kFloatParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kTransformChanged("OnTransformChanged", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kBeforeTransformParentChanged("OnBeforeTransformParentChanged", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kTransformParentChanged("OnTransformParentChanged", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kTransformChildrenChanged("OnTransformChildrenChanged", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kParticleCollisionEvent("OnParticleCollision", 1, MessageIdentifier::kMessageToScripts);
MessageIdentifier kDidModifyValidity("OnDidModifyMeshValidity", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kDidDeleteMesh("OnDidModifyMeshDelete", 43, MessageIdentifier::kMessageNone);
MessageIdentifier kDidModifyBounds("OnDidModifyMeshBounds", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kDidModifyMesh("OnDidModifyMesh", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kLayerChanged("OnLayersChanged", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kDestroyedComponentNotification("OnDestroyedComponent", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNotification);
MessageIdentifier kDidAddComponent("OnDidAddComponent", 2, MessageIdentifier::kMessageNone);
MessageIdentifier kDidRemoveComponent("OnDidRemoveComponent", 2, MessageIdentifier::kMessageNone);
MessageIdentifier kBecameVisibleMessage("OnBecameVisible", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kBecameInvisibleMessage("OnBecameInvisible", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts | MessageIdentifier::kMessageSkipDisabled);
MessageIdentifier kPreCull("OnPreCull", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts | MessageIdentifier::kMessageSkipDisabled);
MessageIdentifier kPostRender("OnPostRender", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts | MessageIdentifier::kMessageSkipDisabled);
MessageIdentifier kPreRender("OnPreRender", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts | MessageIdentifier::kMessageSkipDisabled);
MessageIdentifier kControllerColliderHit("OnControllerColliderHit", MessageIdentifier::kScriptObjectParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kAnimatorMove("OnAnimatorMove", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts | MessageIdentifier::kMessageSkipDisabled);
MessageIdentifier kAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", MessageIdentifier::kRootMotionParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kAnimatorIK("OnAnimatorIK", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts | MessageIdentifier::kMessageSkipDisabled);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kServerInitialized("OnServerInitialized", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, "NetworkPlayer");
MessageIdentifier kPlayerConnected("OnPlayerConnected", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, "NetworkPlayer");
MessageIdentifier kConnectedToServer("OnConnectedToServer", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kPlayerDisconnected("OnPlayerDisconnected", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, "NetworkPlayer");
MessageIdentifier kDisconnectedFromServer("OnDisconnectedFromServer", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, "NetworkDisconnection");
MessageIdentifier kConnectionAttemptFailed("OnFailedToConnect", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, "NetworkConnectionError");
MessageIdentifier kMasterServerConnectionAttemptFailed("OnFailedToConnectToMasterServer", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, "NetworkConnectionError");
MessageIdentifier kDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, "NetworkDisconnection");
MessageIdentifier kMasterServerEvent("OnMasterServerEvent", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, "MasterServerEvent");
MessageIdentifier kSceneWasLoaded("OnLevelWasLoaded", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kPlayerPause("OnApplicationPause", MessageIdentifier::kBoolParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kPlayerFocus("OnApplicationFocus", MessageIdentifier::kBoolParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kPlayerQuit("OnApplicationQuit", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kTerrainChanged("OnTerrainChanged", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, "TerrainChangedFlags");
MessageIdentifier kDidModifyAnimatorController("OnDidModifyAnimatorController", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kDidModifyMotion("OnDidModifyMotion", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kDidDeleteMotion("OnDidDeleteMotion", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kDidVelocityChange("OnDidVelocityChange", MessageIdentifier::kVelocityParameter, MessageIdentifier::kMessageSkipDisabled);
MessageIdentifier kDidModifyAvatar("OnDidModifyAvatar", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kOnRectTransformRemoved("OnRectTransformRemoved", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kDidModifyAudioMixer("OnDidModifyAudioMixer", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kChangeAudioMixerFloat("OnChangeAudioMixerFloat", MessageIdentifier::kMixerFloatParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kChangeAudioMixerMute("OnChangeAudioMixerMute", MessageIdentifier::kMixerBoolParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kChangeAudioMixerSolo("OnChangeAudioMixerSolo", MessageIdentifier::kMixerBoolParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kChangeAudioMixerBypassGroupEffects("OnChangeAudioMixerBypassGroupEffects", MessageIdentifier::kMixerBoolParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kChangeAudioMixerBypassSingleEffect("OnChangeAudioMixerBypassSingleEffect", MessageIdentifier::kMixerBoolParameter, MessageIdentifier::kMessageNone);
MessageIdentifier kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kMovieEvent("OnMovieEvent", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kCanvasGroupChanged("OnCanvasGroupChanged", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kCanvasHierarchyChanged("OnCanvasHierarchyChanged", MessageIdentifier::kNoParameter, MessageIdentifier::kMessageToScripts);
MessageIdentifier kDidDeleteBillboard("OnDidDeleteBillboard", 226, MessageIdentifier::kMessageNone);
MessageIdentifier kDidModifyBillboardBounds("OnDidModifyBillboardBounds", 226, MessageIdentifier::kMessageNone);
MessageIdentifier kUpdateCollider2D("OnUpdateCollider2D", MessageIdentifier::kCollider2DUpdateParameter, MessageIdentifier::kMessageNone);

namespace
{
    MessageIdentifier* const kBuiltinMessages[] = {
        &kEnterTrigger,
        &kExitTrigger,
        &kStayTrigger,
        &kEnterContact,
        &kExitContact,
        &kStayContact,
        &kCollisionEnter2D,
        &kCollisionExit2D,
        &kCollisionStay2D,
        &kTriggerEnter2D,
        &kTriggerExit2D,
        &kTriggerStay2D,
        &kJointBreak2D,
        &kJointBreak,
        &kTransformChanged,
        &kBeforeTransformParentChanged,
        &kTransformParentChanged,
        &kTransformChildrenChanged,
        &kParticleCollisionEvent,
        &kDidModifyValidity,
        &kDidDeleteMesh,
        &kDidModifyBounds,
        &kDidModifyMesh,
        &kLayerChanged,
        &kDestroyedComponentNotification,
        &kDidAddComponent,
        &kDidRemoveComponent,
        &kBecameVisibleMessage,
        &kBecameInvisibleMessage,
        &kOnWillRenderObject,
        &kPreCull,
        &kPostRender,
        &kPreRender,
        &kControllerColliderHit,
        &kAnimatorMove,
        &kAnimatorMoveBuiltin,
        &kAnimatorIK,
        &kForceRecreateCollider,
        &kServerInitialized,
        &kPlayerConnected,
        &kConnectedToServer,
        &kPlayerDisconnected,
        &kDisconnectedFromServer,
        &kConnectionAttemptFailed,
        &kMasterServerConnectionAttemptFailed,
        &kDisconnectedFromMasterServer,
        &kMasterServerEvent,
        &kSceneWasLoaded,
        &kPlayerPause,
        &kPlayerFocus,
        &kPlayerQuit,
        &kTerrainChanged,
        &kDidModifyAnimatorController,
        &kDidModifyMotion,
        &kDidDeleteMotion,
        &kDidVelocityChange,
        &kDidModifyAvatar,
        &kOnRectTransformRemoved,
        &kDidModifyAudioMixer,
        &kChangeAudioMixerFloat,
        &kChangeAudioMixerMute,
        &kChangeAudioMixerSolo,
        &kChangeAudioMixerBypassGroupEffects,
        &kChangeAudioMixerBypassSingleEffect,
        &kOnRectTransformDimensionsChange,
        &kMovieEvent,
        &kCanvasGroupChanged,
        &kCanvasHierarchyChanged,
        &kDidDeleteBillboard,
        &kDidModifyBillboardBounds,
        &kUpdateCollider2D,
    };

    MessageIdentifier::RegisteredMessages* gRegisteredMessageIdentifiers = nullptr;

    RegisterRuntimeInitializeAndCleanup s_MessageIdentifierRegistration(&MessageIdentifier::StaticInitialize,
                                                                         &MessageIdentifier::StaticDestroy);
}

void MessageIdentifier::StaticInitialize(void*)
{
    if (gRegisteredMessageIdentifiers == nullptr)
        gRegisteredMessageIdentifiers = ZUVEV_NEW(RegisteredMessages, kMemPermanent)();
    for (MessageIdentifier* record : kBuiltinMessages)
        gRegisteredMessageIdentifiers->push_back(record);
}

void MessageIdentifier::StaticDestroy(void*)
{
    ZUVEV_DELETE(gRegisteredMessageIdentifiers, kMemPermanent);
}

MessageIdentifier::RegisteredMessages& MessageIdentifier::GetRegisteredMessages()
{
    if (gRegisteredMessageIdentifiers == nullptr)
        gRegisteredMessageIdentifiers = ZUVEV_NEW(RegisteredMessages, kMemPermanent)();
    return *gRegisteredMessageIdentifiers;
}

MessageIdentifier::SortedMessages MessageIdentifier::GetSortedMessages(bool notifications)
{
    return GetSortedMessages(GetRegisteredMessages(), notifications);
}

MessageIdentifier::SortedMessages MessageIdentifier::GetSortedMessages(const RegisteredMessages& records, bool notifications)
{
    SortedMessages sorted;
    for (const MessageIdentifier* record : records)
    {
        if (((record->options & kMessageNotification) != 0) != notifications)
            continue;
        SortedMessages::iterator found = sorted.find(record->messageName);
        if (found == sorted.end())
        {
            sorted.insert(std::make_pair(std::string(record->messageName), *record));
            continue;
        }
        const MessageIdentifier& kept = found->second;
        if (kept.parameterClassID != record->parameterClassID || kept.scriptParamClassName != record->scriptParamClassName)
        {
            ErrorString((std::string("There are conflicting definitions of the message: ") + record->messageName +
                         ". The parameter of one message has to be the same across all definitions of that message.").c_str());
        }
        if (kept.options != record->options)
            ErrorString((std::string("There are conflicting options of the message: ") + record->messageName).c_str());
    }
    return sorted;
}

MessageData MessageData::Float(float value)
{
    MessageData d;
    d.type = MessageIdentifier::kFloatParameter;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    d.data = (intptr_t)bits;
    return d;
}

float MessageData::GetFloat() const
{
    const uint32_t bits = (uint32_t)data;
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
