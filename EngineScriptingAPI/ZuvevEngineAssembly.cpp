#include "EngineScriptingAPI/ZuvevEngineAssembly.h"

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Application/Scene.h"
#include "EngineScriptingAPI/Diagnostics/StackTraceUtility.h"
#include "EngineScriptingAPI/Diagnostics/UnhandledExceptionHandler.h"
#include "EngineScriptingAPI/Diagnostics/ZuvevException.h"
#include "EngineScriptingAPI/Attributes/AttributeRegistration.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Coroutines/AssetBundle.h"
#include "EngineScriptingAPI/Coroutines/AsyncOperation.h"
#include "EngineScriptingAPI/Coroutines/Coroutine.h"
#include "EngineScriptingAPI/Coroutines/Resources.h"
#include "EngineScriptingAPI/Coroutines/SetupCoroutine.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/Events/EventRegistration.h"
#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Animation/Animator.h"
#include "EngineScriptingAPI/Audio/AudioSource.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/Math/AnimationCurve.h"
#include "EngineScriptingAPI/Math/Bounds.h"
#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Gradient.h"
#include "EngineScriptingAPI/Math/Keyframe.h"
#include "EngineScriptingAPI/Math/LayerMask.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Matrix4x4.h"
#include "EngineScriptingAPI/Math/Plane.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Random.h"
#include "EngineScriptingAPI/Math/Ray.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Math/Vector4.h"
#include "EngineScriptingAPI/Networking/WWW.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "EngineScriptingAPI/Particles/ParticleSystem.h"
#include "EngineScriptingAPI/Playables/Playable.h"
#include "EngineScriptingAPI/Physics/Collision.h"
#include "EngineScriptingAPI/Physics/Physics.h"
#include "EngineScriptingAPI/Physics2D/Collision2D.h"
#include "EngineScriptingAPI/Physics2D/Physics2D.h"
#include "EngineScriptingAPI/QualitySettings.h"
#include "EngineScriptingAPI/Rendering/RenderingAssets.h"
#include "EngineScriptingAPI/Resolution.h"
#include "EngineScriptingAPI/Screen.h"
#include "EngineScriptingAPI/SocialPlatforms/GameCenterPlatform.h"
#include "EngineScriptingAPI/SortingLayer.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "EngineScriptingAPI/Time.h"
#include "EngineScriptingAPI/UI/Canvas.h"
#include "EngineScriptingAPI/UI/UICharInfo.h"
#include "EngineScriptingAPI/UI/UILineInfo.h"
#include "EngineScriptingAPI/UI/UIVertex.h"
#include "EngineScriptingAPI/ZuvevString.h"
// Legacy networking, preferences, system information and clock.
#include "EngineScriptingAPI/Device/DeviceServices.h"
#include "EngineScriptingAPI/Networking/LegacyNetworking.h"
#include "EngineScriptingAPI/iOS/Advertising.h"
#include "EngineScriptingAPI/iOS/Notifications.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

namespace ZuvevEngine
{
    void RegisterZuvevEngineAssembly()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssemblyName);
        const char* ns = "ZuvevEngine";
        Vu2Rid::RegisterClass<ZuvevString>(image, ns, "ZuvevString");
        Vu2Rid::RegisterEnum<SendMessageOptions>(image, ns, "SendMessageOptions",
                                                 {{"RequireReceiver", SendMessageOptions::RequireReceiver},
                                                  {"DontRequireReceiver", SendMessageOptions::DontRequireReceiver}});
        Vu2Rid::RegisterClass<Object>(image, ns, "Object");
        Vu2Rid::RegisterClass<Component>(image, ns, "Component");
        Vu2Rid::RegisterClass<Behaviour>(image, ns, "Behaviour");
        Vu2Rid::RegisterClass<MonoBehaviour>(image, ns, "MonoBehaviour");
        Vu2Rid::RegisterClass<Transform>(image, ns, "Transform");
        Vu2Rid::RegisterClass<RectTransform>(image, ns, "RectTransform");
        Vu2Rid::RegisterClass<GameObject>(image, ns, "GameObject");
        Vu2Rid::RegisterClass<ScriptableObject>(image, ns, "ScriptableObject");
        Vu2Rid::RegisterClass<TrackedReference>(image, ns, "TrackedReference");
        Vu2Rid::RegisterClass<MathfInternal>(image, ns, "MathfInternal");
        Vu2Rid::RegisterClass<Mathf>(image, ns, "Mathf");
        Vu2Rid::RegisterClass<Random>(image, ns, "Random");
        Vu2Rid::RegisterClass<Time>(image, ns, "Time");
        Vu2Rid::RegisterClass<Screen>(image, ns, "Screen");
        Vu2Rid::RegisterClass<QualitySettings>(image, ns, "QualitySettings");
        Vu2Rid::RegisterEnum<ScreenOrientation>(image, ns, "ScreenOrientation",
                                                {{"Unknown", ScreenOrientation::Unknown},
                                                 {"Portrait", ScreenOrientation::Portrait},
                                                 {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
                                                 {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
                                                 {"LandscapeRight", ScreenOrientation::LandscapeRight},
                                                 {"AutoRotation", ScreenOrientation::AutoRotation}});

        Vu2Rid::RegisterValueType<Vector2>(image, ns, "Vector2");
        Vu2Rid::RegisterValueType<Vector3>(image, ns, "Vector3");
        Vu2Rid::RegisterValueType<Vector4>(image, ns, "Vector4");
        Vu2Rid::RegisterValueType<Quaternion>(image, ns, "Quaternion");
        Vu2Rid::RegisterValueType<Matrix4x4>(image, ns, "Matrix4x4");
        Vu2Rid::RegisterValueType<Color>(image, ns, "Color");
        Vu2Rid::RegisterValueType<Color32>(image, ns, "Color32");
        Vu2Rid::RegisterValueType<Keyframe>(image, ns, "Keyframe");
        Vu2Rid::RegisterClass<AnimationCurve>(image, ns, "AnimationCurve");
        Vu2Rid::RegisterClass<Gradient>(image, ns, "Gradient");
        Vu2Rid::RegisterClass<RectOffset>(image, ns, "RectOffset");
        // Before the GUI classes: their drawing arguments hold a Rect by value.
        Vu2Rid::RegisterValueType<Rect>(image, ns, "Rect");
        // The immediate-mode GUI: Event with its enumerations, GUIUtility, GUIStateObjects,
        // GUITargetAttribute, ExitGUIException, GUIClip, GUI.
        RegisterGUIUtilityClasses(image, ns);
        Vu2Rid::RegisterValueType<Bounds>(image, ns, "Bounds");
        Vu2Rid::RegisterValueType<Ray>(image, ns, "Ray");
        Vu2Rid::RegisterValueType<Plane>(image, ns, "Plane");
        Vu2Rid::RegisterValueType<LayerMask>(image, ns, "LayerMask");
        Vu2Rid::RegisterValueType<Resolution>(image, ns, "Resolution");
        Vu2Rid::RegisterValueType<SortingLayer>(image, ns, "SortingLayer");
        Vu2Rid::RegisterValueType<UIVertex>(image, ns, "UIVertex");
        Vu2Rid::RegisterValueType<UICharInfo>(image, ns, "UICharInfo");
        Vu2Rid::RegisterValueType<UILineInfo>(image, ns, "UILineInfo");

        // Web downloads and URL escaping.
        Vu2Rid::RegisterGenericInstance<WWW::Headers>(Vu2Rid::DictionaryDefinition(),
                                                      {Vu2Rid::ClassOf<System::String>(), Vu2Rid::ClassOf<System::String>()});
        Vu2Rid::RegisterClass<WWW>(image, ns, "WWW");
        Vu2Rid::RegisterClass<WWWTranscoder>(image, ns, "WWWTranscoder");

        // The phone platform's advertisement events, device generation and notifications.
        iOS::RegisterAdvertisingClasses(image);
        iOS::RegisterNotificationClasses(image);
        // The object model: HideFlags, and the list that the list-filling component searches fill.
        Vu2Rid::RegisterEnum<HideFlags>(image, ns, "HideFlags",
                                        {{"None", HideFlags::None},
                                         {"HideInHierarchy", HideFlags::HideInHierarchy},
                                         {"HideInInspector", HideFlags::HideInInspector},
                                         {"DontSaveInEditor", HideFlags::DontSaveInEditor},
                                         {"NotEditable", HideFlags::NotEditable},
                                         {"DontSaveInBuild", HideFlags::DontSaveInBuild},
                                         {"DontUnloadUnusedAsset", HideFlags::DontUnloadUnusedAsset},
                                         {"DontSave", HideFlags::DontSave},
                                         {"HideAndDontSave", HideFlags::HideAndDontSave}},
                                        true);
        Vu2Rid::RegisterGenericInstance<System::Collections::Generic::List<Component*>>(Vu2Rid::ListDefinition(), {Vu2Rid::ClassOf<Component>()});

        // Diagnostics: the engine exception.
        Vu2Rid::RegisterClass<ZuvevException>(image, ns, "ZuvevException");
        // Attribute classes, AttributeHelperEngine, GenericStack, NetFxCoreExtensions; Debug and the logging classes.
        RegisterAttributeClasses(image, ns);
        RegisterLoggingClasses(image, ns);
        // Diagnostics and Application: StackTraceUtility, UnhandledExceptionHandler,
        // Application with LogCallback, SceneManagement's Scene, LoadSceneMode and SceneManager.
        Vu2Rid::RegisterClass<StackTraceUtility>(image, ns, "StackTraceUtility");
        Vu2Rid::RegisterClass<UnhandledExceptionHandler>(image, ns, "UnhandledExceptionHandler");
        Vu2Rid::RegisterClass<LogCallback>(image, ns, "LogCallback");
        Vu2Rid::RegisterClass<Application>(image, ns, "Application");
        const char* scenes = "ZuvevEngine.SceneManagement";
        Vu2Rid::RegisterValueType<SceneManagement::Scene>(image, scenes, "Scene");
        Vu2Rid::RegisterEnum<SceneManagement::LoadSceneMode>(image, scenes, "LoadSceneMode",
                                                             {{"Single", SceneManagement::LoadSceneMode::Single},
                                                              {"Additive", SceneManagement::LoadSceneMode::Additive}});
        Vu2Rid::RegisterClass<SceneManagement::SceneManager>(image, scenes, "SceneManager");
        // Transform and RectTransform: their nested types and the tracker.
        Vu2Rid::RegisterEnum<Space>(image, ns, "Space", {{"World", Space::World}, {"Self", Space::Self}});
        Vu2Rid::RegisterClass<Transform::Enumerator>(image, ns, "Enumerator");
        Vu2Rid::RegisterEnum<RectTransform::Edge>(image, ns, "Edge",
                                                  {{"Left", RectTransform::Edge::Left},
                                                   {"Right", RectTransform::Edge::Right},
                                                   {"Top", RectTransform::Edge::Top},
                                                   {"Bottom", RectTransform::Edge::Bottom}})
            ->declaringType = Vu2Rid::ClassOf<RectTransform>();
        Vu2Rid::RegisterEnum<RectTransform::Axis>(image, ns, "Axis",
                                                  {{"Horizontal", RectTransform::Axis::Horizontal},
                                                   {"Vertical", RectTransform::Axis::Vertical}})
            ->declaringType = Vu2Rid::ClassOf<RectTransform>();
        Vu2Rid::RegisterClass<RectTransform::ReapplyDrivenProperties>(image, ns, "ReapplyDrivenProperties");
        Vu2Rid::RegisterEnum<DrivenTransformProperties>(image, ns, "DrivenTransformProperties",
                                                        {{"None", DrivenTransformProperties::None}, {"All", DrivenTransformProperties::All}},
                                                        true);
        Vu2Rid::RegisterValueType<DrivenRectTransformTracker>(image, ns, "DrivenRectTransformTracker");
        // Coroutines, yield instructions, asynchronous operations, Resources, AssetBundle.
        Vu2Rid::RegisterClass<YieldInstruction>(image, ns, "YieldInstruction");
        Vu2Rid::RegisterClass<WaitForSeconds>(image, ns, "WaitForSeconds");
        Vu2Rid::RegisterClass<WaitForFixedUpdate>(image, ns, "WaitForFixedUpdate");
        Vu2Rid::RegisterClass<WaitForEndOfFrame>(image, ns, "WaitForEndOfFrame");
        Vu2Rid::RegisterClass<Coroutine>(image, ns, "Coroutine");
        Vu2Rid::RegisterClass<AssetBundle>(image, ns, "AssetBundle");
        Vu2Rid::RegisterClass<AsyncOperation>(image, ns, "AsyncOperation");
        Vu2Rid::RegisterClass<ResourceRequest>(image, ns, "ResourceRequest");
        Vu2Rid::RegisterClass<AssetBundleRequest>(image, ns, "AssetBundleRequest");
        Vu2Rid::RegisterClass<AssetBundleCreateRequest>(image, ns, "AssetBundleCreateRequest");
        Vu2Rid::RegisterClass<Resources>(image, ns, "Resources");
        Vu2Rid::RegisterClass<SetupCoroutine>(image, ns, "SetupCoroutine");
        // ISerializationCallbackReceiver, and the events with their listener lists, persistent calls and invokable calls.
        Vu2Rid::RegisterInterface<ISerializationCallbackReceiver>(image, ns, "ISerializationCallbackReceiver");
        Events::RegisterEventClasses(image);
        // 2D physics: Physics2D, the body, collider, force and effector wrappers and their records.
        Vu2Rid::RegisterEnum<ForceMode2D>(image, ns, "ForceMode2D", {{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});
        Vu2Rid::RegisterClass<Rigidbody2D>(image, ns, "Rigidbody2D");
        Vu2Rid::RegisterClass<Collider2D>(image, ns, "Collider2D");
        Vu2Rid::RegisterClass<BoxCollider2D>(image, ns, "BoxCollider2D");
        Vu2Rid::RegisterClass<CircleCollider2D>(image, ns, "CircleCollider2D");
        Vu2Rid::RegisterClass<ConstantForce2D>(image, ns, "ConstantForce2D");
        Vu2Rid::RegisterClass<PointEffector2D>(image, ns, "PointEffector2D");
        Vu2Rid::RegisterValueType<RaycastHit2D>(image, ns, "RaycastHit2D");
        Vu2Rid::RegisterValueType<ContactPoint2D>(image, ns, "ContactPoint2D");
        Vu2Rid::RegisterClass<Collision2D>(image, ns, "Collision2D");
        Vu2Rid::RegisterClass<Physics2D>(image, ns, "Physics2D");

        // 3D physics: Physics, the body and collider wrappers and their records.
        Vu2Rid::RegisterEnum<QueryTriggerInteraction>(image, ns, "QueryTriggerInteraction",
                                                      {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                                       {"Ignore", QueryTriggerInteraction::Ignore},
                                                       {"Collide", QueryTriggerInteraction::Collide}});
        Vu2Rid::RegisterClass<Rigidbody>(image, ns, "Rigidbody");
        Vu2Rid::RegisterClass<Collider>(image, ns, "Collider");
        Vu2Rid::RegisterValueType<RaycastHit>(image, ns, "RaycastHit");
        Vu2Rid::RegisterValueType<ContactPoint>(image, ns, "ContactPoint");
        Vu2Rid::RegisterClass<Collision>(image, ns, "Collision");
        Vu2Rid::RegisterClass<ControllerColliderHit>(image, ns, "ControllerColliderHit");
        Vu2Rid::RegisterClass<Physics>(image, ns, "Physics");

        // Audio: AudioSource, AudioClip with its sample callbacks, AudioSettings.
        Vu2Rid::RegisterClass<AudioClip::PCMReaderCallback>(image, ns, "PCMReaderCallback");
        Vu2Rid::RegisterClass<AudioClip::PCMSetPositionCallback>(image, ns, "PCMSetPositionCallback");
        Vu2Rid::RegisterClass<AudioClip>(image, ns, "AudioClip");
        Vu2Rid::RegisterClass<AudioSource>(image, ns, "AudioSource");
        Vu2Rid::RegisterClass<AudioSettings::AudioConfigurationChangeHandler>(image, ns, "AudioConfigurationChangeHandler");
        Vu2Rid::RegisterClass<AudioSettings>(image, ns, "AudioSettings");

        // Particle systems.
        Vu2Rid::RegisterClass<ParticleSystem>(image, ns, "ParticleSystem");
        Vu2Rid::RegisterClass<ParticleSystem::IteratorDelegate>(image, ns, "IteratorDelegate");

        // Playables: Playable with FrameData and PlayState.
        {
            namespace Director = Experimental::Director;
            const char* director = "ZuvevEngine.Experimental.Director";
            Vu2Rid::RegisterEnum<Director::PlayState>(image, director, "PlayState",
                                                      {{"Paused", Director::PlayState::Paused}, {"Playing", Director::PlayState::Playing}});
            Vu2Rid::RegisterValueType<Director::FrameData>(image, director, "FrameData");
            Vu2Rid::RegisterClass<Director::Playable>(image, director, "Playable");
            Vu2Rid::RegisterGenericInstance<System::Collections::Generic::List<Director::Playable*>>(
                Vu2Rid::ListDefinition(), {Vu2Rid::ClassOf<Director::Playable>()});
            Vu2Rid::RegisterClass<Director::AnimatorControllerPlayable>(image, director, "AnimatorControllerPlayable");
        }

        // Animation: Animation with its enumerator, AnimationEvent, Animator, the animator records, StateMachineBehaviour.
        Vu2Rid::RegisterEnum<PlayMode>(image, ns, "PlayMode", {{"StopSameLayer", PlayMode::StopSameLayer}, {"StopAll", PlayMode::StopAll}});
        Vu2Rid::RegisterValueType<AnimatorStateInfo>(image, ns, "AnimatorStateInfo");
        Vu2Rid::RegisterValueType<AnimatorTransitionInfo>(image, ns, "AnimatorTransitionInfo");
        Vu2Rid::RegisterValueType<AnimatorClipInfo>(image, ns, "AnimatorClipInfo");
        Vu2Rid::RegisterValueType<HumanLimit>(image, ns, "HumanLimit");
        Vu2Rid::RegisterValueType<HumanBone>(image, ns, "HumanBone");
        Vu2Rid::RegisterValueType<SkeletonBone>(image, ns, "SkeletonBone");
        Vu2Rid::RegisterClass<AnimationState>(image, ns, "AnimationState");
        Vu2Rid::RegisterClass<Animation>(image, ns, "Animation");
        Vu2Rid::RegisterClass<Animation::Enumerator>(image, ns, "Enumerator");
        Vu2Rid::RegisterClass<AnimationEvent>(image, ns, "AnimationEvent");
        Vu2Rid::RegisterClass<RuntimeAnimatorController>(image, ns, "RuntimeAnimatorController");
        Vu2Rid::RegisterClass<Animator>(image, ns, "Animator");
        Vu2Rid::RegisterClass<StateMachineBehaviour>(image, ns, "StateMachineBehaviour");

        // Rendering assets, cameras, text and canvases, in that order: a
        // later group's fields and delegates take the earlier groups' types.
        RegisterRenderingAssetClasses(image, ns);
        RegisterCameraClasses(image, ns);
        RegisterTextClasses(image, ns);
        RegisterCanvasClasses(image, ns);
        SocialPlatforms::GameCenter::RegisterGameCenterClasses(image);
        RegisterInputClasses(image, ns);

        // Legacy networking; preferences, system information and clock.
        RegisterLegacyNetworkingClasses(image, ns);
        RegisterDeviceServiceClasses(image, ns);
    }

    namespace
    {
        const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterZuvevEngineAssembly), true);
    }
}
