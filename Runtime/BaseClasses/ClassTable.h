#pragma once
// The persistent class table: every class ID the player knows, with its
// registered name, base class and flags. Class IDs are written into every
// serialized file, so these rows are a file-format constant.
//
// The table is the one source of these records. A class whose implementation
// exists is marked NATIVE: RegisterAllClasses calls its RegisterClass_<Name>,
// which registers it with its factory and size. Every other row is marked
// TABLE and registered from the row alone, without factory, so derivation
// tests and name lookups see the whole hierarchy. Giving a class its
// implementation means switching its row to NATIVE; nothing else registers it,
// so the first registration of an ID is always the right one.
//
// A class implemented in an area above the object model (which this library
// cannot link against) is marked LINKED: its RegisterClass_<Name> is called
// when the program links that area's code, and the row alone registers it
// otherwise, so a program without the area still sees the hierarchy.

#include <cstddef>

#include "Runtime/BaseClasses/Object.h"

// X(class ID, name, base class ID, abstract, auxiliary flag, NATIVE, LINKED or TABLE)
// Object (0) itself is registered by Object::RegisterClass() as the root of every chain.
#define ZUVEV_CLASS_TABLE(X) \
    X(1, GameObject, 18, false, false, LINKED) \
    X(2, Component, 18, false, false, LINKED) \
    X(3, LevelGameManager, 9, true, false, LINKED) \
    X(4, Transform, 2, false, false, LINKED) \
    X(5, TimeManager, 6, false, false, LINKED) \
    X(6, GlobalGameManager, 9, true, false, LINKED) \
    X(8, Behaviour, 2, true, false, LINKED) \
    X(9, GameManager, 0, true, false, LINKED) \
    X(11, AudioManager, 6, false, false, LINKED) \
    X(13, InputManager, 6, false, false, LINKED) \
    X(18, EditorExtension, 0, false, false, NATIVE) \
    X(19, Physics2DSettings, 6, false, false, LINKED) \
    X(20, Camera, 8, false, true, LINKED) \
    X(21, Material, 130, false, false, LINKED) \
    X(23, MeshRenderer, 25, false, true, LINKED) \
    X(25, Renderer, 2, true, false, LINKED) \
    X(26, ParticleRenderer, 25, false, false, LINKED) \
    X(27, Texture, 130, true, false, LINKED) \
    X(28, Texture2D, 27, false, false, LINKED) \
    X(30, GraphicsSettings, 6, false, false, LINKED) \
    X(33, MeshFilter, 2, false, false, LINKED) \
    X(43, Mesh, 130, false, false, LINKED) \
    X(47, QualitySettings, 6, false, false, LINKED) \
    X(48, Shader, 49, false, false, LINKED) \
    X(49, TextAsset, 130, false, false, LINKED) \
    X(50, Rigidbody2D, 2, false, true, LINKED) \
    X(53, Collider2D, 8, true, false, LINKED) \
    X(54, Rigidbody, 2, false, true, LINKED) \
    X(55, PhysicsManager, 6, false, false, LINKED) \
    X(56, Collider, 2, true, false, LINKED) \
    X(57, Joint, 2, true, false, LINKED) \
    X(58, CircleCollider2D, 53, false, true, LINKED) \
    X(60, PolygonCollider2D, 53, false, true, LINKED) \
    X(61, BoxCollider2D, 53, false, true, LINKED) \
    X(62, PhysicsMaterial2D, 130, false, false, LINKED) \
    X(64, MeshCollider, 56, false, true, LINKED) \
    X(65, BoxCollider, 56, false, true, LINKED) \
    X(68, EdgeCollider2D, 53, false, true, LINKED) \
    X(74, AnimationClip, 207, false, false, LINKED) \
    X(78, TagManager, 6, false, false, LINKED) \
    X(81, AudioListener, 180, false, false, LINKED) \
    X(82, AudioSource, 180, false, false, LINKED) \
    X(83, AudioClip, 271, false, false, LINKED) \
    X(84, RenderTexture, 27, false, false, LINKED) \
    X(89, Cubemap, 28, false, false, LINKED) \
    X(92, GUILayer, 8, false, false, LINKED) \
    X(93, RuntimeAnimatorController, 130, true, false, LINKED) \
    X(94, ScriptMapper, 6, false, false, LINKED) \
    X(95, Animator, 320, false, false, LINKED) \
    X(96, TrailRenderer, 25, false, false, LINKED) \
    X(98, DelayedCallManager, 6, false, false, LINKED) \
    X(102, TextMesh, 2, false, false, LINKED) \
    X(104, RenderSettings, 3, false, false, LINKED) \
    X(108, Light, 8, false, true, LINKED) \
    X(111, Animation, 8, false, true, LINKED) \
    X(114, MonoBehaviour, 8, false, true, LINKED) \
    X(115, MonoScript, 49, false, false, LINKED) \
    X(116, MonoManager, 6, false, false, LINKED) \
    X(117, Texture3D, 27, false, false, LINKED) \
    X(124, FlareLayer, 8, false, false, LINKED) \
    X(128, Font, 130, false, false, LINKED) \
    X(129, PlayerSettings, 6, false, false, LINKED) \
    X(130, NamedObject, 18, true, false, NATIVE) \
    X(134, PhysicMaterial, 130, false, false, LINKED) \
    X(135, SphereCollider, 56, false, true, LINKED) \
    X(136, CapsuleCollider, 56, false, true, LINKED) \
    X(137, SkinnedMeshRenderer, 25, false, true, LINKED) \
    X(138, FixedJoint, 57, false, false, LINKED) \
    X(141, BuildSettings, 6, false, false, LINKED) \
    X(142, AssetBundle, 130, false, false, LINKED) \
    X(143, CharacterController, 56, false, true, LINKED) \
    X(146, WheelCollider, 56, false, true, LINKED) \
    X(147, ResourceManager, 6, false, false, LINKED) \
    X(148, NetworkView, 8, false, false, LINKED) \
    X(149, NetworkManager, 6, false, false, LINKED) \
    X(150, PreloadData, 130, false, false, LINKED) \
    X(155, MasterServerInterface, 6, false, false, LINKED) \
    X(157, LightmapSettings, 3, false, false, LINKED) \
    X(180, AudioBehaviour, 8, true, false, LINKED) \
    X(183, Cloth, 2, false, false, LINKED) \
    X(184, SubstanceArchive, 130, false, false, LINKED) \
    X(185, ProceduralMaterial, 21, false, false, LINKED) \
    X(186, ProceduralTexture, 27, false, false, LINKED) \
    X(198, ParticleSystem, 2, false, true, LINKED) \
    X(199, ParticleSystemRenderer, 25, false, true, LINKED) \
    X(207, Motion, 130, true, false, LINKED) \
    X(212, SpriteRenderer, 25, false, true, LINKED) \
    X(213, Sprite, 130, false, false, LINKED) \
    X(222, CanvasRenderer, 2, false, true, LINKED) \
    X(223, Canvas, 8, false, true, LINKED) \
    X(224, RectTransform, 4, false, true, LINKED) \
    X(225, CanvasGroup, 8, false, true, LINKED) \
    X(229, AnchoredJoint2D, 230, true, false, LINKED) \
    X(230, Joint2D, 8, true, false, LINKED) \
    X(233, HingeJoint2D, 229, false, true, LINKED) \
    X(234, SliderJoint2D, 229, false, true, LINKED) \
    X(235, WheelJoint2D, 229, false, true, LINKED) \
    X(246, PhysicsUpdateBehaviour2D, 8, true, false, LINKED) \
    X(247, ConstantForce2D, 246, false, true, LINKED) \
    X(248, Effector2D, 8, true, false, LINKED) \
    X(250, PointEffector2D, 248, false, true, LINKED) \
    X(253, BuoyancyEffector2D, 248, false, true, LINKED) \
    X(258, LightProbes, 130, false, false, LINKED) \
    X(271, SampleClip, 130, false, false, LINKED) \
    X(300, RuntimeInitializeOnLoadManager, 6, false, false, LINKED) \
    X(320, DirectorPlayer, 8, true, false, LINKED)

struct ClassTableRecord
{
    int classID;
    const char* name;
    int baseClassID;
    bool isAbstract;
    bool auxiliaryFlag;
    bool isNative;  // NATIVE or LINKED: the class's own RegisterClass_<Name> registers it when linked
};

// The rows in ascending class-ID order (Object excluded).
const ClassTableRecord* GetClassTable();
size_t GetClassTableSize();
// The row of a class ID; null when the table has none.
const ClassTableRecord* FindClassTableRecord(int classID);

// Gives a TABLE row a stand-in implementation until the class's own exists:
// the row is then registered with this factory and size (its name, base and
// flags stay the row's). A row registered already without factory takes it
// at once; a NATIVE row ignores it, so the real class replaces the stand-in by
// switching its row. initializeClass, when given, is the row's class
// initialiser: it runs with the other classes' in Object::CallInitializeClass,
// after the message identifiers are assigned, so a stand-in registers its
// message handlers there. A stand-in given again replaces the whole record.
void SetClassTableStandIn(int classID, Object::FactoryFunction* factory, int size, RegisterClassCallback* initializeClass = nullptr);
// Whether a stand-in was given for the row.
bool HasClassTableStandIn(int classID);

// Whether the program holds the class's own registration: true for NATIVE
// rows and for LINKED rows whose RegisterClass_<Name> is linked; false for
// TABLE rows and IDs without a row.
bool IsClassRegistrationLinked(int classID);

// Registers every class of the table: NATIVE rows through their own
// RegisterClass_<Name>, LINKED rows through theirs when linked, TABLE rows
// from the row. Call once at engine start-up, before Object::InitializeAllClasses.
void RegisterAllClasses();
