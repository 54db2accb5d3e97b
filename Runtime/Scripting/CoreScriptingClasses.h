#pragma once
// The engine assembly's classes and methods that engine code calls or tests
// against, each looked up once by name: the core table. And the lookups that
// report a missing required class or method.
//
// Threads: main thread. Building a table takes no lock.

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

// Looks the class up through the script assemblies (the assembly name does
// not narrow the search); a miss logs "Unable to find type [%s]%s.%s" as an
// error and gives null.
ScriptingClassPtr RequireType(const char* assembly, const char* nameSpace, const char* name);
// The same without a log entry.
ScriptingClassPtr OptionalType(const char* assembly, const char* nameSpace, const char* name);
// Scripting::GetMethod; a miss logs "Unable to find method %s in [%s]%s.%s" as
// an error and gives the null method.
ScriptingMethodVu2Rid RequireMethod(const char* assembly, const char* nameSpace, const char* className, const char* method);
ScriptingMethodVu2Rid OptionalMethod(const char* assembly, const char* nameSpace, const char* className, const char* method);

namespace Scripting
{
    // The class's method of that name with any parameter count, base classes
    // searched; the null method when the class or the method is missing.
    ScriptingMethodVu2Rid GetMethod(const char* assembly, const char* nameSpace, const char* className, const char* method);
    // The filtered search with any parameter count; null for a null class.
    ScriptingMethodVu2Rid GetMethodWithSearchOptions(ScriptingClassPtr klass, const char* name,
                                                     ScriptingMethodFiltering::MethodSearchFilter filter);
    // The first method of that name declared by the class or one of its
    // parents, each searched by itself, stopping before the stop class (which
    // is searched only when it is the starting class).
    ScriptingMethodVu2Rid GetOverrideMethodOnly(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass);
    // Walks up from the class past open generic definitions; stops at the stop class.
    ScriptingClassPtr GetFirstNonGenericParentClass(ScriptingClassPtr klass, ScriptingClassPtr stopClass);
}

// X(member, namespace, class name) for classes and
// X(member, namespace, class name, method name) for methods, in lookup order.
#define ZUVEV_CORE_SCRIPTING_CLASSES(REQUIRED_CLASS, OPTIONAL_CLASS, REQUIRED_METHOD, OPTIONAL_METHOD) \
    OPTIONAL_CLASS(androidJNIHelperInternal, "ZuvevEngine", "_AndroidJNIHelper") \
    OPTIONAL_CLASS(androidJNIHelper, "ZuvevEngine", "AndroidJNIHelper") \
    REQUIRED_CLASS(animationCurve, "ZuvevEngine", "AnimationCurve") \
    OPTIONAL_CLASS(animator, "ZuvevEngine", "Animator") \
    REQUIRED_METHOD(callLogCallback, "ZuvevEngine", "Application", "CallLogCallback") \
    REQUIRED_CLASS(assemblyIsEditorAssembly, "ZuvevEngine", "AssemblyIsEditorAssembly") \
    REQUIRED_CLASS(assetBundleCreateRequest, "ZuvevEngine", "AssetBundleCreateRequest") \
    REQUIRED_CLASS(assetBundleRequest, "ZuvevEngine", "AssetBundleRequest") \
    REQUIRED_CLASS(asyncOperation, "ZuvevEngine", "AsyncOperation") \
    REQUIRED_METHOD(checkIsEditorScript, "ZuvevEngine", "AttributeHelperEngine", "CheckIsEditorScript") \
    REQUIRED_METHOD(getParentTypeDisallowingMultipleInclusion, "ZuvevEngine", "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion") \
    REQUIRED_METHOD(getRequiredComponents, "ZuvevEngine", "AttributeHelperEngine", "GetRequiredComponents") \
    REQUIRED_CLASS(bitStream, "ZuvevEngine", "BitStream") \
    OPTIONAL_CLASS(boneWeight, "ZuvevEngine", "BoneWeight") \
    OPTIONAL_CLASS(bounds, "ZuvevEngine", "Bounds") \
    OPTIONAL_CLASS(cacheIndex, "ZuvevEngine", "CacheIndex") \
    OPTIONAL_CLASS(camera, "ZuvevEngine", "Camera") \
    REQUIRED_METHOD(fireOnPostRender, "ZuvevEngine", "Camera", "FireOnPostRender") \
    REQUIRED_METHOD(fireOnPreCull, "ZuvevEngine", "Camera", "FireOnPreCull") \
    REQUIRED_METHOD(fireOnPreRender, "ZuvevEngine", "Camera", "FireOnPreRender") \
    OPTIONAL_CLASS(color, "ZuvevEngine", "Color") \
    OPTIONAL_CLASS(color32, "ZuvevEngine", "Color32") \
    REQUIRED_METHOD(sendWillRenderCanvases, "ZuvevEngine", "Canvas", "SendWillRenderCanvases") \
    REQUIRED_CLASS(component, "ZuvevEngine", "Component") \
    REQUIRED_CLASS(coroutine, "ZuvevEngine", "Coroutine") \
    REQUIRED_METHOD(cullingGroupSendEvents, "ZuvevEngine", "CullingGroup", "SendEvents") \
    OPTIONAL_CLASS(display, "ZuvevEngine", "Display") \
    REQUIRED_METHOD(fireDisplaysUpdated, "ZuvevEngine", "Display", "FireDisplaysUpdated") \
    REQUIRED_METHOD(recreateDisplayList, "ZuvevEngine", "Display", "RecreateDisplayList") \
    REQUIRED_CLASS(playable, "ZuvevEngine.Experimental.Director", "Playable") \
    REQUIRED_CLASS(gradient, "ZuvevEngine", "Gradient") \
    OPTIONAL_CLASS(gradientAlphaKey, "ZuvevEngine", "GradientAlphaKey") \
    OPTIONAL_CLASS(gradientColorKey, "ZuvevEngine", "GradientColorKey") \
    OPTIONAL_CLASS(hideInInspector, "ZuvevEngine", "HideInInspector") \
    REQUIRED_CLASS(hostData, "ZuvevEngine", "HostData") \
    OPTIONAL_CLASS(imageEffectOpaque, "ZuvevEngine", "ImageEffectOpaque") \
    OPTIONAL_CLASS(imageEffectTransformsToLDR, "ZuvevEngine", "ImageEffectTransformsToLDR") \
    REQUIRED_CLASS(adBannerView, "ZuvevEngine.iOS", "ADBannerView") \
    REQUIRED_METHOD(fireBannerFailedToLoad, "ZuvevEngine.iOS", "ADBannerView", "FireBannerFailedToLoad") \
    REQUIRED_METHOD(fireBannerWasClicked, "ZuvevEngine.iOS", "ADBannerView", "FireBannerWasClicked") \
    REQUIRED_METHOD(fireBannerWasLoaded, "ZuvevEngine.iOS", "ADBannerView", "FireBannerWasLoaded") \
    REQUIRED_CLASS(adInterstitialAd, "ZuvevEngine.iOS", "ADInterstitialAd") \
    REQUIRED_METHOD(fireInterstitialWasLoaded, "ZuvevEngine.iOS", "ADInterstitialAd", "FireInterstitialWasLoaded") \
    REQUIRED_METHOD(fireInterstitialWasViewed, "ZuvevEngine.iOS", "ADInterstitialAd", "FireInterstitialWasViewed") \
    REQUIRED_CLASS(localNotification, "ZuvevEngine.iOS", "LocalNotification") \
    OPTIONAL_CLASS(onDemandResourcesRequest, "ZuvevEngine.iOS", "OnDemandResourcesRequest") \
    REQUIRED_CLASS(remoteNotification, "ZuvevEngine.iOS", "RemoteNotification") \
    REQUIRED_CLASS(iSerializationCallbackReceiver, "ZuvevEngine", "ISerializationCallbackReceiver") \
    OPTIONAL_METHOD(onAfterDeserialize, "ZuvevEngine", "ISerializationCallbackReceiver", "OnAfterDeserialize") \
    OPTIONAL_METHOD(onBeforeSerialize, "ZuvevEngine", "ISerializationCallbackReceiver", "OnBeforeSerialize") \
    REQUIRED_CLASS(keyframe, "ZuvevEngine", "Keyframe") \
    OPTIONAL_CLASS(layerMask, "ZuvevEngine", "LayerMask") \
    OPTIONAL_CLASS(lod, "ZuvevEngine", "LOD") \
    OPTIONAL_CLASS(matrix4x4, "ZuvevEngine", "Matrix4x4") \
    REQUIRED_CLASS(monoBehaviour, "ZuvevEngine", "MonoBehaviour") \
    REQUIRED_CLASS(networkMessageInfo, "ZuvevEngine", "NetworkMessageInfo") \
    REQUIRED_CLASS(networkPlayer, "ZuvevEngine", "NetworkPlayer") \
    REQUIRED_CLASS(networkViewID, "ZuvevEngine", "NetworkViewID") \
    REQUIRED_CLASS(object, "ZuvevEngine", "Object") \
    OPTIONAL_CLASS(proceduralPropertyDescription, "ZuvevEngine", "ProceduralPropertyDescription") \
    OPTIONAL_CLASS(quaternion, "ZuvevEngine", "Quaternion") \
    OPTIONAL_CLASS(rect, "ZuvevEngine", "Rect") \
    OPTIONAL_CLASS(rectOffset, "ZuvevEngine", "RectOffset") \
    REQUIRED_METHOD(sendReapplyDrivenProperties, "ZuvevEngine", "RectTransform", "SendReapplyDrivenProperties") \
    OPTIONAL_CLASS(commandBuffer, "ZuvevEngine.Rendering", "CommandBuffer") \
    OPTIONAL_CLASS(graphicsDeviceType, "ZuvevEngine.Rendering", "GraphicsDeviceType") \
    OPTIONAL_CLASS(reflectionProbeBlendInfo, "ZuvevEngine.Rendering", "ReflectionProbeBlendInfo") \
    OPTIONAL_CLASS(sphericalHarmonicsL2, "ZuvevEngine.Rendering", "SphericalHarmonicsL2") \
    OPTIONAL_CLASS(renderTexture, "ZuvevEngine", "RenderTexture") \
    OPTIONAL_CLASS(resolution, "ZuvevEngine", "Resolution") \
    REQUIRED_CLASS(resourceRequest, "ZuvevEngine", "ResourceRequest") \
    REQUIRED_CLASS(rpc, "ZuvevEngine", "RPC") \
    REQUIRED_CLASS(scriptableObject, "ZuvevEngine", "ScriptableObject") \
    REQUIRED_METHOD(doSendMouseEvents, "ZuvevEngine", "SendMouseEvents", "DoSendMouseEvents") \
    REQUIRED_METHOD(setMouseMoved, "ZuvevEngine", "SendMouseEvents", "SetMouseMoved") \
    REQUIRED_CLASS(formerlySerializedAsAttribute, "ZuvevEngine.Serialization", "FormerlySerializedAsAttribute") \
    REQUIRED_CLASS(serializeField, "ZuvevEngine", "SerializeField") \
    REQUIRED_CLASS(serializePrivateVariables, "ZuvevEngine", "SerializePrivateVariables") \
    REQUIRED_CLASS(setupCoroutine, "ZuvevEngine", "SetupCoroutine") \
    REQUIRED_METHOD(setupCoroutineInvokeMember, "ZuvevEngine", "SetupCoroutine", "InvokeMember") \
    REQUIRED_CLASS(sharedBetweenAnimatorsAttribute, "ZuvevEngine", "SharedBetweenAnimatorsAttribute") \
    REQUIRED_CLASS(gameCenterPlatform, kGameCenterNamespace, "GameCenterPlatform") \
    REQUIRED_METHOD(gcAchievementCallbackWrapper, kGameCenterNamespace, "GameCenterPlatform", "AchievementCallbackWrapper") \
    REQUIRED_METHOD(gcAuthenticateCallbackWrapper, kGameCenterNamespace, "GameCenterPlatform", "AuthenticateCallbackWrapper") \
    REQUIRED_METHOD(gcClearAchievementDescriptions, kGameCenterNamespace, "GameCenterPlatform", "ClearAchievementDescriptions") \
    REQUIRED_METHOD(gcClearFriends, kGameCenterNamespace, "GameCenterPlatform", "ClearFriends") \
    REQUIRED_METHOD(gcClearUsers, kGameCenterNamespace, "GameCenterPlatform", "ClearUsers") \
    REQUIRED_METHOD(gcLeaderboardCallbackWrapper, kGameCenterNamespace, "GameCenterPlatform", "LeaderboardCallbackWrapper") \
    REQUIRED_METHOD(gcPopulateLocalUser, kGameCenterNamespace, "GameCenterPlatform", "PopulateLocalUser") \
    REQUIRED_METHOD(gcProgressCallbackWrapper, kGameCenterNamespace, "GameCenterPlatform", "ProgressCallbackWrapper") \
    REQUIRED_METHOD(gcSafeSetUserImage, kGameCenterNamespace, "GameCenterPlatform", "SafeSetUserImage") \
    REQUIRED_METHOD(gcScoreCallbackWrapper, kGameCenterNamespace, "GameCenterPlatform", "ScoreCallbackWrapper") \
    REQUIRED_METHOD(gcScoreLoaderCallbackWrapper, kGameCenterNamespace, "GameCenterPlatform", "ScoreLoaderCallbackWrapper") \
    REQUIRED_METHOD(gcSetAchievementDescription, kGameCenterNamespace, "GameCenterPlatform", "SetAchievementDescription") \
    REQUIRED_METHOD(gcSetAchievementDescriptionImage, kGameCenterNamespace, "GameCenterPlatform", "SetAchievementDescriptionImage") \
    REQUIRED_METHOD(gcSetFriendImage, kGameCenterNamespace, "GameCenterPlatform", "SetFriendImage") \
    REQUIRED_METHOD(gcSetFriends, kGameCenterNamespace, "GameCenterPlatform", "SetFriends") \
    REQUIRED_METHOD(gcSetUser, kGameCenterNamespace, "GameCenterPlatform", "SetUser") \
    REQUIRED_METHOD(gcSetUserImage, kGameCenterNamespace, "GameCenterPlatform", "SetUserImage") \
    REQUIRED_METHOD(gcTriggerAchievementDescriptionCallback, kGameCenterNamespace, "GameCenterPlatform", "TriggerAchievementDescriptionCallback") \
    REQUIRED_METHOD(gcTriggerFriendsCallbackWrapper, kGameCenterNamespace, "GameCenterPlatform", "TriggerFriendsCallbackWrapper") \
    REQUIRED_METHOD(gcTriggerResetAchievementCallback, kGameCenterNamespace, "GameCenterPlatform", "TriggerResetAchievementCallback") \
    REQUIRED_METHOD(gcTriggerUsersCallbackWrapper, kGameCenterNamespace, "GameCenterPlatform", "TriggerUsersCallbackWrapper") \
    REQUIRED_CLASS(gcAchievementData, kGameCenterNamespace, "GcAchievementData") \
    REQUIRED_CLASS(gcAchievementDescriptionData, kGameCenterNamespace, "GcAchievementDescriptionData") \
    REQUIRED_CLASS(gcScoreData, kGameCenterNamespace, "GcScoreData") \
    REQUIRED_CLASS(gcUserProfileData, kGameCenterNamespace, "GcUserProfileData") \
    REQUIRED_METHOD(extractStackTrace, "ZuvevEngine", "StackTraceUtility", "ExtractStackTrace") \
    REQUIRED_METHOD(postprocessStacktrace, "ZuvevEngine", "StackTraceUtility", "PostprocessStacktrace") \
    REQUIRED_METHOD(extractStringFromExceptionInternal, "ZuvevEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal") \
    REQUIRED_METHOD(setProjectFolder, "ZuvevEngine", "StackTraceUtility", "SetProjectFolder") \
    REQUIRED_CLASS(stateMachineBehaviour, "ZuvevEngine", "StateMachineBehaviour") \
    REQUIRED_METHOD(registerUECatcher, "ZuvevEngine", "UnhandledExceptionHandler", "RegisterUECatcher") \
    REQUIRED_CLASS(zuvevException, "ZuvevEngine", "ZuvevException") \
    OPTIONAL_CLASS(vector2, "ZuvevEngine", "Vector2") \
    OPTIONAL_CLASS(vector3, "ZuvevEngine", "Vector3") \
    OPTIONAL_CLASS(vector4, "ZuvevEngine", "Vector4") \
    REQUIRED_CLASS(waitForEndOfFrame, "ZuvevEngine", "WaitForEndOfFrame") \
    REQUIRED_CLASS(waitForFixedUpdate, "ZuvevEngine", "WaitForFixedUpdate") \
    REQUIRED_CLASS(waitForSeconds, "ZuvevEngine", "WaitForSeconds") \
    OPTIONAL_CLASS(www, "ZuvevEngine", "WWW")

constexpr const char* kGameCenterNamespace = "ZuvevEngine.SocialPlatforms.GameCenter";

// The core table: every entry from "ZuvevEngine.dll". A missing entry is null.
struct CoreScriptingClasses
{
#define ZUVEV_CORE_CLASS_MEMBER(member, nameSpace, name) ScriptingClassPtr member;
#define ZUVEV_CORE_METHOD_MEMBER(member, nameSpace, className, name) ScriptingMethodVu2Rid member;
    ZUVEV_CORE_SCRIPTING_CLASSES(ZUVEV_CORE_CLASS_MEMBER, ZUVEV_CORE_CLASS_MEMBER, ZUVEV_CORE_METHOD_MEMBER, ZUVEV_CORE_METHOD_MEMBER)
#undef ZUVEV_CORE_CLASS_MEMBER
#undef ZUVEV_CORE_METHOD_MEMBER
};

// The current core table, built on first call. The first build (here or by
// InitializeCoreScriptingClasses) registers the build as a fill function of
// the common table (SetupModuleScriptingClasses), once per process, so every
// fill of the common table builds it again.
const CoreScriptingClasses& GetCoreScriptingClasses();
const CoreScriptingClasses* GetCoreScriptingClassesPtr();
// Builds the core table (again, in place, when one exists) and makes it current.
void InitializeCoreScriptingClasses();
// Frees the current table and forgets it.
void CleanupCoreScriptingClasses();
