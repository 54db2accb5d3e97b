#include "Runtime/Animation/AnimationBinder.h"

#include <cstring>
#include <tuple>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBlendShaping.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectSearch.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    AnimationBinder* gAnimationBinder = nullptr;
    RegisterRuntimeInitializeAndCleanup s_AnimationBinderRegistration(InitializeAnimationBinder, CleanupAnimationBinder, 0);

    const int kTransformClassID = 4;
    const int kGameObjectClassID = 1;
    const int kMaterialClassID = 21;
    const int kRendererClassID = 25;
    const int kLightClassID = 108;
    const int kMonoBehaviourClassID = 114;
    const int kSkinnedMeshRendererClassID = 137;
    const int kTreatIntegerValueAsBooleanFlag = 0x100;
    const uint32_t kManagedOffsetBit = 0x80000000u;

    // The classic ELF hash over the bytes taken as signed chars.
    uint32_t ElfHash(const char* text)
    {
        uint32_t h = 0;
        for (; *text != '\0'; ++text)
        {
            h = (h << 4) + (uint32_t)(int)(signed char)*text;
            const uint32_t g = h & 0xF0000000u;
            h = (h & 0x0FFFFFFFu) ^ (g >> 24);
        }
        return h;
    }

    bool BeginsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

    void ClearAnimatedMark(Transform& transform)
    {
        transform.ClearTransformTemporaryFlag();
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            ClearAnimatedMark(transform.GetChild(i));
    }

    void CollectAnimatedRoots(Transform& transform, std::vector<Transform*>& roots)
    {
        if (transform.GetTransformTemporaryFlag())
        {
            roots.push_back(&transform);
            return;
        }
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            CollectAnimatedRoots(transform.GetChild(i), roots);
    }

    // A material property attribute: "[i].name", "[i].name.c...", "name" or "name.c...".
    bool MaterialTarget(const char* attribute, void*& targetPtr, uint32_t& type)
    {
        int materialIndex = 0;
        const char* name = attribute;
        if (*attribute == '[')
        {
            materialIndex = StringToInt(attribute + 1);
            const char* dot = std::strchr(attribute, '.');
            if (dot == nullptr)
                return false;
            name = dot + 1;
        }
        const char* suffix = std::strchr(name, '.');
        const std::string propertyName = suffix != nullptr ? std::string(name, (size_t)(suffix - name)) : std::string(name);
        const int property = DadedoRoz::GetFastPropertyIndexByName(propertyName.c_str());
        uint32_t kind = kBindMaterialFloat;
        uint32_t component = 0;
        if (suffix != nullptr)
        {
            const char last = attribute[std::strlen(attribute) - 1];
            switch (suffix[1])
            {
                case 'x': kind = kBindMaterialColor; component = 0; break;
                case 'y': kind = kBindMaterialColor; component = 1; break;
                case 'z': kind = kBindMaterialColor; component = 2; break;
                case 'w': kind = kBindMaterialColor; component = 3; break;
                case 'r':
                    if (suffix[2] != '\0')
                        return false;
                    kind = kBindMaterialColor;
                    component = 0;
                    break;
                case 'g': kind = kBindMaterialColor; component = 1; break;
                case 'b': kind = kBindMaterialColor; component = 2; break;
                case 'a': kind = kBindMaterialColor; component = 3; break;
                case 's': kind = kBindMaterialScaleAndOffset; component = last == 'x' ? 0 : 1; break;
                case 'o': kind = kBindMaterialScaleAndOffset; component = last == 'x' ? 2 : 3; break;
                default:
                    targetPtr = nullptr;
                    type = kUnbound;
                    return false;
            }
        }
        type = kind | (((uint32_t)property & 0xFFFFFFu) << 4) | (component << 28);
        targetPtr = reinterpret_cast<void*>((intptr_t)materialIndex);
        return true;
    }
}

void CurveID::CalculateHash()
{
    uint32_t h = ElfHash(path) ^ 4u ^ ElfHash(attribute);
    hash = (int)h;
    if ((unsigned)hash < 2u)
        hash = 2;
}

bool CurveID::operator==(const CurveID& other) const
{
    return hash == other.hash && classID == other.classID && std::strcmp(path, other.path) == 0 &&
           std::strcmp(attribute, other.attribute) == 0 && script == other.script;
}

void AnimationBinder::InitCurveIDLookup(CurveIDLookup& lookup)
{
    lookup.set_empty_key(CurveID("", -1, "", nullptr, 0));
    lookup.set_deleted_key(CurveID("", -1, "", nullptr, 1));
}

unsigned AnimationBinder::InsertCurveIDIntoLookup(CurveIDLookup& lookup, const CurveID& key)
{
    const unsigned next = (unsigned)lookup.size();
    return lookup.insert(std::make_pair(key, next)).first->second;
}

namespace
{
    // The key of a clip curve, its hash computed once and cached in the curve record.
    CurveID CachedKey(const char* path, int classID, const char* attribute, MonoScript* script, int& cachedHash)
    {
        CurveID key(path, classID, attribute, script, cachedHash);
        if (key.hash == 0)
        {
            key.CalculateHash();
            cachedHash = key.hash;
        }
        return key;
    }

    // Visits every animated curve of a clip in the binder's order: visit(key, curve, key count).
    template<class Visit>
    void VisitClipCurves(AnimationClip& clip, Visit visit)
    {
        for (AnimationClip::QuaternionCurve& curve : clip.m_RotationCurves)
            visit(CachedKey(curve.path.c_str(), kTransformClassID, "m_LocalRotation", nullptr, curve.hash), &curve.curve, curve.curve.GetKeyCount());
        const std::pair<std::vector<AnimationClip::Vector3Curve>*, const char*> vectors[] = {
            {&clip.m_EulerCurves, "m_LocalEuler"}, {&clip.m_PositionCurves, "m_LocalPosition"}, {&clip.m_ScaleCurves, "m_LocalScale"}};
        for (const auto& set : vectors)
            for (AnimationClip::Vector3Curve& curve : *set.first)
                visit(CachedKey(curve.path.c_str(), kTransformClassID, set.second, nullptr, curve.hash), &curve.curve, curve.curve.GetKeyCount());
        for (AnimationClip::FloatCurve& curve : clip.m_FloatCurves)
            visit(CachedKey(curve.path.c_str(), curve.classID, curve.attribute.c_str(), curve.script, curve.hash), &curve.curve,
                  curve.curve.GetKeyCount());
    }
}

void InsertAnimationClipCurveIDs(CurveIDLookup& lookup, AnimationClip* clip)
{
    if (clip == nullptr)
        return;
    VisitClipCurves(*clip, [&](const CurveID& key, void*, int) { AnimationBinder::InsertCurveIDIntoLookup(lookup, key); });
}

void AssignBoundCurve(CurveIDLookup& lookup, const CurveID& key, void* curve, std::vector<BoundCurveDeprecated>& bound, AnimationState& state)
{
    CurveIDLookup::iterator found = lookup.find(key);
    if (found == lookup.end())
        return;
    const unsigned index = found->second;
    const BoundCurveDeprecated& target = bound[index];
    const int kind = target.Kind();
    if (kind >= kBindTransformPosition && kind <= kBindTransformEuler && target.targetObject != nullptr &&
        !state.ShouldMixTransform(*static_cast<Transform*>(target.targetObject)))
        return;
    state.GetCurves()[index] = curve;
}

// Binds the curves of every state's clip and gives each state its curve slots.
void RebuildStateCurves(std::vector<AnimationState*>& states, Transform* root, std::vector<BoundCurveDeprecated>& bound,
                        std::vector<Transform*>& animatedRoots, int& transformChangedMask)
{
    if (root == nullptr)
        return;
    CurveIDLookup lookup(1024);
    AnimationBinder::InitCurveIDLookup(lookup);
    for (AnimationState* state : states)
        InsertAnimationClipCurveIDs(lookup, state->GetClip());
    GetAnimationBinder().BindCurves(lookup, *root, bound, animatedRoots, transformChangedMask);
    for (AnimationState* state : states)
    {
        state->CleanupCurves();
        state->AllocateCurves((int)lookup.size());
        if (AnimationClip* clip = state->GetClip())
            VisitClipCurves(*clip, [&](const CurveID& key, void* curve, int keyCount) {
                if (keyCount > 0)
                    AssignBoundCurve(lookup, key, curve, bound, *state);
            });
    }
}

AnimationBinder::~AnimationBinder()
{
    for (std::pair<const int, TypeTree*>& tree : m_TypeTrees)
        delete tree.second;
}

void AnimationBinder::BindCurves(const CurveIDLookup& lookup, Transform& root, std::vector<BoundCurveDeprecated>& bound,
                                 std::vector<Transform*>& animatedRoots, int& transformChangedMask)
{
    bound.assign(lookup.size(), BoundCurveDeprecated());
    animatedRoots.clear();
    transformChangedMask = 0;
    ClearAnimatedMark(root);
    for (CurveIDLookup::const_iterator i = lookup.begin(); i != lookup.end(); ++i)
    {
        const CurveID& key = i->first;
        BoundCurveDeprecated& entry = bound[i->second];
        entry = BoundCurveDeprecated();
        Transform* transform = key.path[0] == '\0' ? &root : FindRelativeTransformWithPath(root, key.path);
        if (transform == nullptr)
            continue;
        Zuvev::GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        Object* target = nullptr;
        uint32_t type = kUnbound;
        if (key.classID == kLightClassID)
        {
            ZuvevEngine::Animation::GenericAnimationBindingCache* cache = ZuvevEngine::Animation::GetGenericAnimationBindingCache();
            if (cache == nullptr)
                continue;
            cache->CreateGenericBinding(key.path, key.classID, PPtr<MonoScript>(key.script), key.attribute, false, entry.genericBinding);
            target = transform;
            type = kBindGeneric;
        }
        else if (key.classID == kMaterialClassID)
            target = GetComponentWithScript(*gameObject, kRendererClassID, nullptr);
        else if (key.classID == kGameObjectClassID)
            target = gameObject;
        else
            target = GetComponentWithScript(*gameObject, key.classID, key.script);
        if (target == nullptr)
            continue;
        void* targetPtr = nullptr;
        if (!CalculateTargetPtr(key.classID, target, key.attribute, targetPtr, type))
        {
            entry = BoundCurveDeprecated();
            continue;
        }
        if (key.classID == kTransformClassID)
        {
            transform->SetTransformTemporaryFlag();
            if (BeginsWith(key.attribute, "m_LocalRotation") || BeginsWith(key.attribute, "m_LocalEuler"))
                transformChangedMask |= kRotationChanged;
            else if (BeginsWith(key.attribute, "m_LocalPosition"))
                transformChangedMask |= kPositionChanged;
            else if (BeginsWith(key.attribute, "m_LocalScale"))
                transformChangedMask |= kScaleChanged;
        }
        ZuvevEngine::Animation::GenericBinding generic = entry.genericBinding;
        entry.targetInstanceID = target->GetInstanceID();
        entry.targetPtr = targetPtr;
        entry.targetType = type;
        entry.stateMask = 0;
        entry.targetObject = target;
        entry.genericBinding = generic;
    }
    CollectAnimatedRoots(root, animatedRoots);
}

bool AnimationBinder::CalculateTargetPtr(int classID, Object* target, const char* attribute, void*& targetPtr, uint32_t& type)
{
    if ((type & kBindTypeMask) == kBindGeneric)
        return true;
    if (classID == kGameObjectClassID && std::strcmp(attribute, "m_IsActive") == 0)
    {
        type = kBindGameObjectActive;
        targetPtr = target;
        return true;
    }
    if (classID == kTransformClassID)
    {
        Transform& transform = *static_cast<Transform*>(target);
        const std::tuple<const char*, uint32_t, void*> fields[] = {{"m_LocalPosition", kBindTransformPosition, &transform.m_LocalPosition},
                                                                   {"m_LocalScale", kBindTransformScale, &transform.m_LocalScale},
                                                                   {"m_LocalRotation", kBindTransformRotation, &transform.m_LocalRotation},
                                                                   {"m_LocalEuler", kBindTransformEuler, &transform.m_LocalRotation}};
        for (const auto& field : fields)
            if (std::strcmp(attribute, std::get<0>(field)) == 0)
            {
                type = std::get<1>(field);
                targetPtr = std::get<2>(field);
                return true;
            }
    }
    if (classID == kMaterialClassID)
        return MaterialTarget(attribute, targetPtr, type);
    if (classID == kSkinnedMeshRendererClassID && BeginsWith(attribute, "blendShape."))
    {
        SkinnedMeshRenderer* renderer = dynamic_cast<SkinnedMeshRenderer*>(target);
        Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        const int channel = mesh != nullptr ? GetChannelIndex(mesh->GetBlendShapeData(), attribute + std::strlen("blendShape.")) : -1;
        if (channel >= 0)
        {
            type = kBindBlendShape | ((uint32_t)channel << 4);
            targetPtr = target;
            return true;
        }
    }
    // Any other field: found in the class's type tree by its dotted path.
    TypeTree* tree = nullptr;
    std::map<int, TypeTree*>::iterator cached = m_TypeTrees.find(classID);
    const bool isScript = classID == kMonoBehaviourClassID;
    if (cached != m_TypeTrees.end() && !isScript)
        tree = cached->second;
    else
    {
        tree = new TypeTree(kMemTypeTree);
        GenerateTypeTree(*target, *tree, 0);
        if (!isScript)
            m_TypeTrees[classID] = tree;
    }
    targetPtr = nullptr;
    type = kUnbound;
    const TypeTreeIterator node = FindAttributeInTypeTreeNoArrays(tree->Root(), attribute);
    if (!node.IsNull() && node.ByteOffset() != (uint32_t)-1)
    {
        const TypeTreeString typeName = node.Type();
        const int32_t metaFlags = node.GetNode()->m_MetaFlag;
        if (typeName == "float")
            type = kBindFloat;
        else if (typeName == "bool" || (typeName == "UInt8" && (metaFlags & kTreatIntegerValueAsBooleanFlag) != 0))
            type = kBindFloatToBool;
        else if (typeName == "PPtr<Material>")
            type = kBindMaterialPPtr;
        else if (typeName == "PPtr<Sprite>")
            type = kBindSpritePPtr;
        if (type != kUnbound)
        {
            const uint32_t offset = node.ByteOffset();
            if ((offset & kManagedOffsetBit) != 0)
            {
                MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(target);
                char* instance = behaviour != nullptr ? reinterpret_cast<char*>(behaviour->GetInstance()) : nullptr;
                if (instance == nullptr)
                    type = kUnbound;
                else
                    targetPtr = instance + (offset & ~kManagedOffsetBit);
            }
            else
                targetPtr = reinterpret_cast<char*>(target) + offset;
        }
    }
    if (isScript)
        delete tree;
    return type != kUnbound;
}

bool AnimationBinder::SetFloatValue(const BoundCurveDeprecated& bound, float value)
{
    const bool isTrue = value > 0.001F || value < -0.001F;
    switch (bound.Kind())
    {
        case kBindFloat:
            *static_cast<float*>(bound.targetPtr) = value;
            return true;
        case kBindFloatToBool:
            *static_cast<uint8_t*>(bound.targetPtr) = isTrue ? 1 : 0;
            return true;
        case kBindBlendShape:
            static_cast<SkinnedMeshRenderer*>(bound.targetObject)->SetBlendShapeWeight(bound.PropertyOrChannel(), value);
            return true;
        case kBindGameObjectActive:
            static_cast<Zuvev::GameObject*>(bound.targetObject)->SetSelfActive(isTrue);
            return true;
        case kBindGeneric:
        {
            ZuvevEngine::Animation::GenericAnimationBindingCache* cache = ZuvevEngine::Animation::GetGenericAnimationBindingCache();
            ZuvevEngine::Animation::BoundCurve generic;
            if (cache == nullptr || cache->BindGeneric(bound.genericBinding, *static_cast<Transform*>(bound.targetObject), generic) == -1)
                return false;
            ZuvevEngine::Animation::SetBoundCurveFloatValue(generic, value);
            return true;
        }
        case kBindMaterialFloat:
        case kBindMaterialColor:
        case kBindMaterialScaleAndOffset:
        {
            Renderer* renderer = dynamic_cast<Renderer*>(bound.targetObject);
            const int index = (int)reinterpret_cast<intptr_t>(bound.targetPtr);
            if (renderer == nullptr || index < 0 || index >= renderer->GetMaterialCount())
                return false;
            Zuvev::Material* material = renderer->GetAndAssignInstantiatedMaterial(index, true);
            if (material == nullptr)
                return false;
            const DadedoRoz::FastPropertyName property(bound.PropertyOrChannel());
            if (bound.Kind() == kBindMaterialFloat)
                material->SetFloat(property, value);
            else if (bound.Kind() == kBindMaterialColor)
                material->SetColorIndexed(property, bound.Component(), value);
            else
                material->SetTextureScaleAndOffsetIndexed(property, bound.Component(), value);
            return true;
        }
        default:
            return false;
    }
}

AnimationBinder& GetAnimationBinder()
{
    if (gAnimationBinder == nullptr)
        InitializeAnimationBinder();
    return *gAnimationBinder;
}

void InitializeAnimationBinder(void*)
{
    if (gAnimationBinder == nullptr)
        gAnimationBinder = new AnimationBinder();
}

void CleanupAnimationBinder(void*)
{
    delete gAnimationBinder;
    gAnimationBinder = nullptr;
}
