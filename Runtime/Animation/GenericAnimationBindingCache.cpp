#include "Runtime/Animation/GenericAnimationBindingCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingClassIDs.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/zevuvaz/CRCKey.h"
#include "Runtime/zevuvaz/animation/MuscleClipTables.h"

namespace ZuvevEngine
{
namespace Animation
{
namespace
{
GenericAnimationBindingCache* gBindingCache = nullptr;

const int kAnimatorClassID = 95;
const int kGameObjectClassID = 1;

RegisterRuntimeInitializeAndCleanup s_BindingCacheRegistration(InitializeGenericAnimationBindingCache, CleanupGenericAnimationBindingCache, 0);

// Continues a running (uncomplemented) CRC register with a name, joined by
// "." unless the register is still at its start.
uint32_t ContinueHash(uint32_t crc, const char* name)
{
    if (crc != CRCBegin())
        crc = CRCFeed(crc, ".", 1);
    return CRCFeed(crc, name, std::strlen(name));
}

int NodeBindingType(const TypeTreeIterator& node)
{
    const int32_t metaFlags = node.GetNode()->m_MetaFlag;
    if ((metaFlags & kDontAnimate) != 0)
        return kBindNone;
    const TypeTreeString type = node.Type();
    if (type == "float")
        return kBindFloatField;
    if (type == "bool")
        return kBindBoolField;
    if (type == "UInt8" && (metaFlags & kTreatIntegerValueAsBoolean) != 0)
        return kBindBoolField;
    return kBindNone;
}

void CollectNativeBindings(const TypeTreeIterator& node, uint32_t crc, dynamic_array<CachedBinding>& out)
{
    crc = ContinueHash(crc, node.Name().c_str());
    const uint32_t offset = node.ByteOffset();
    if ((offset & 0x80000000u) == 0)
    {
        const int type = NodeBindingType(node);
        if (type != kBindNone)
            out.push_back(CachedBinding{CRCDone(crc), offset, type, -1});
    }
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
        CollectNativeBindings(child, crc, out);
}

CachedComponentBindings* MakeBindings(void* scriptingClass, int classID, dynamic_array<CachedBinding>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const CachedBinding& a, const CachedBinding& b) { return a.attribute < b.attribute; });
    const size_t bytes = sizeof(CachedComponentBindings) + sizeof(CachedBinding) * entries.size();
    void* block = ZUVEV_MALLOC_ALIGNED(kMemAnimation, bytes, 16);
    CachedComponentBindings* bindings = static_cast<CachedComponentBindings*>(block);
    bindings->scriptingClass = scriptingClass;
    bindings->classID = classID;
    bindings->count = (uint32_t)entries.size();
    bindings->bindings = reinterpret_cast<CachedBinding*>(bindings + 1);
    if (!entries.empty())
        std::memcpy(bindings->bindings, entries.data(), sizeof(CachedBinding) * entries.size());
    return bindings;
}

const uint32_t kManagedOffsetBit = 0x80000000u;
const uint32_t kNoOffset = 0xFFFFFFFFu;
const int kClassTypeCode = 0x12;

// The fields of a script's managed object: floats and booleans anywhere in
// it, and references to engine objects of a class with an ID (not scripts)
// among its own top-level fields.
void CollectScriptBindings(const TypeTreeIterator& node, uint32_t crc, ScriptingClassPtr klass, bool topLevel, dynamic_array<CachedBinding>& out)
{
    const char* name = node.Name().c_str();
    crc = ContinueHash(crc, name);
    const uint32_t offset = node.ByteOffset();
    // A node without an offset (0xFFFFFFFF) counts as the managed object's:
    // a reference field is found through the managed class instead.
    if ((offset & kManagedOffsetBit) != 0)
    {
        const int type = NodeBindingType(node);
        if (type != kBindNone)
        {
            if (offset != kNoOffset)
                out.push_back(CachedBinding{CRCDone(crc), offset & ~kManagedOffsetBit, type, -1});
        }
        else if (topLevel)
        {
            ScriptingFieldPtr field = scripting_class_get_field_from_name(klass, name);
            ScriptingTypePtr fieldType = field != nullptr ? scripting_field_get_type(field) : nullptr;
            if (fieldType != nullptr && scripting_type_get_type(fieldType) == kClassTypeCode)
            {
                const int classID = Scripting::GetClassIDFromScriptingClass(scripting_class_from_type(fieldType));
                const int fieldOffset = scripting_field_get_offset(field);
                if (classID != -1 && classID != 0 && classID != MonoBehaviour::GetClassIDStatic() && fieldOffset != -1)
                    out.push_back(CachedBinding{CRCDone(crc), (uint32_t)fieldOffset, kBindObjectReference, classID});
            }
        }
    }
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
        CollectScriptBindings(child, crc, klass, false, out);
}

CachedComponentBindings* GenerateScriptBindings(MonoBehaviour& behaviour, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    TypeTree tree(kMemTypeTree);
    const Object::RTTI* rtti = Object::ClassIDToRTTI(behaviour.GetClassID());
    ProxyTransfer proxy(tree, 0, &behaviour, rtti != nullptr ? rtti->size : 0);
    proxy.SetScriptingObject(instance, scripting_class_instance_size(klass));
    behaviour.VirtualRedirectTransfer(proxy);
    dynamic_array<CachedBinding> entries(kMemTempAlloc);
    const TypeTreeIterator root = tree.Root();
    for (TypeTreeIterator field = root.Children(); !field.IsNull(); field = field.Next())
        CollectScriptBindings(field, CRCBegin(), klass, true, entries);
    return MakeBindings(klass, MonoBehaviour::GetClassIDStatic(), entries);
}

CachedComponentBindings* GenerateNativeBindings(Object& object)
{
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(object, tree, 0);
    return GenerateComponentBindings(tree, object.GetClassID());
}

// Resolves the binding's attribute against a class's fields, with base the
// address the offsets count from.
int BindField(const CachedComponentBindings& fields, const GenericBinding& binding, Object& target, void* base, BoundCurve& bound)
{
    const CachedBinding* end = fields.bindings + fields.count;
    const CachedBinding* found = std::lower_bound(static_cast<const CachedBinding*>(fields.bindings), end, binding.attribute,
                                                  [](const CachedBinding& entry, uint32_t attribute) { return entry.attribute < attribute; });
    if (found == end || found->attribute != binding.attribute)
    {
        bound.bindType = kBindNone;
        return kBindFailed;
    }
    bound.targetObject = &target;
    bound.targetPtr = static_cast<char*>(base) + found->offset;
    bound.bindType = (uint32_t)found->bindType;
    if (!binding.isPPtrCurve)
    {
        if (found->bindType == kBindBoolField)
            return kBoolValueClass;
        if (found->bindType == kBindFloatField)
            return kFloatValueClass;
    }
    else if (found->bindType == kBindObjectReference)
        return found->classID;
    bound = BoundCurve();
    return kBindFailed;
}

Zuvev::Component* FindComponentOfClass(Zuvev::GameObject& gameObject, int classID)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Zuvev::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && Object::IsDerivedFromClassID(component->GetClassID(), classID))
            return component;
    }
    return nullptr;
}

// The first behaviour with the binding's script; null when the script does
// not resolve to a script asset.
MonoBehaviour* FindBehaviourWithScript(Zuvev::GameObject& gameObject, const GenericBinding& binding)
{
    Object* script = Object::IDToPointer(binding.script.GetInstanceID());
    if (script == nullptr || !Object::IsDerivedFromClassID(script->GetClassID(), MonoScript::GetClassIDStatic()))
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Zuvev::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr || !Object::IsDerivedFromClassID(component->GetClassID(), MonoBehaviour::GetClassIDStatic()))
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(component);
        if (behaviour->GetScript().GetInstanceID() == script->GetInstanceID())
            return behaviour;
    }
    return nullptr;
}

bool BooleanReading(float value)
{
    return value > 0.001F || value < -0.001F;
}
}

CachedComponentBindings* GenerateComponentBindings(const TypeTree& tree, int classID)
{
    dynamic_array<CachedBinding> entries(kMemTempAlloc);
    const TypeTreeIterator root = tree.Root();
    if (!root.IsNull())
        for (TypeTreeIterator field = root.Children(); !field.IsNull(); field = field.Next())
            CollectNativeBindings(field, CRCBegin(), entries);
    return MakeBindings(nullptr, classID, entries);
}

void DestroyComponentBindings(CachedComponentBindings* bindings)
{
    if (bindings != nullptr)
        ZUVEV_FREE(kMemAnimation, bindings);
}

GenericAnimationBindingCache::GenericAnimationBindingCache()
    : m_CustomBindingCandidates(kMemDynamicArray), m_CustomBindings(kMemDynamicArray), m_Classes(kMemDynamicArray), m_Scripts(kMemDynamicArray),
      m_IsActiveHash(zevuvaz::crc32("m_IsActive"))
{
    m_CustomBindings.resize_initialized(kBindTypeCount, nullptr);
    m_Classes.resize_initialized(kNativeClassCount, nullptr);
}

GenericAnimationBindingCache::~GenericAnimationBindingCache()
{
    for (CachedComponentBindings* bindings : m_Classes)
        DestroyComponentBindings(bindings);
    ClearScriptBindings();
}

void GenericAnimationBindingCache::ClearScriptBindings()
{
    for (CachedComponentBindings* bindings : m_Scripts)
        DestroyComponentBindings(bindings);
    m_Scripts.clear();
}

void GenericAnimationBindingCache::DidReloadDomain()
{
    if (gBindingCache != nullptr)
        gBindingCache->ClearScriptBindings();
}

void GenericAnimationBindingCache::CreateGenericBinding(const ZuvevStr& path, int classID, PPtr<MonoScript> script, const ZuvevStr& attribute,
                                                        bool isPPtrCurve, GenericBinding& output) const
{
    output = GenericBinding();
    output.path = zevuvaz::crc32(path.c_str(), path.size());
    output.attribute = zevuvaz::crc32(attribute.c_str(), attribute.size());
    output.script.SetInstanceID(script.GetInstanceID());
    output.classID = (uint16_t)classID;
    output.isPPtrCurve = isPPtrCurve ? 1 : 0;
    if (classID == kAnimatorClassID && !isPPtrCurve)
    {
        const int32_t muscle = zevuvaz::animation::FindMuscleIndex(output.attribute);
        if (muscle != -1)
        {
            output.attribute = (uint32_t)muscle;
            output.customType = kBindMuscleValue;
            return;
        }
    }
    for (const CustomBinding& candidate : m_CustomBindingCandidates)
    {
        if (!Object::IsDerivedFromClassID(classID, candidate.classID))
            continue;
        IAnimationBinding* handler = m_CustomBindings[candidate.customType];
        if (handler != nullptr && handler->GenerateBinding(attribute, isPPtrCurve, output))
        {
            output.customType = (uint8_t)candidate.customType;
            return;
        }
    }
}

void GenericAnimationBindingCache::RegisterIAnimationBinding(int classID, int customType, IAnimationBinding* binding)
{
    if (customType <= 0 || customType >= kBindTypeCount)
        return;
    m_CustomBindingCandidates.push_back(CustomBinding{classID, customType});
    m_CustomBindings[customType] = binding;
}

const CachedComponentBindings* GenericAnimationBindingCache::GetNativeBindings(Object& object)
{
    const int classID = object.GetClassID();
    if (classID < 0 || classID >= kNativeClassCount)
        return nullptr;
    if (m_Classes[classID] == nullptr)
        m_Classes[classID] = GenerateNativeBindings(object);
    return m_Classes[classID];
}

int GenericAnimationBindingCache::BindCustom(const GenericBinding& binding, Transform& transform, BoundCurve& bound)
{
    Zuvev::GameObject& gameObject = transform.GetGameObject();
    Object* target = binding.classID == MonoBehaviour::GetClassIDStatic() ? FindBehaviourWithScript(gameObject, binding)
                                                                          : FindComponentOfClass(gameObject, binding.classID);
    IAnimationBinding* handler = binding.customType < kBindTypeCount ? m_CustomBindings[binding.customType] : nullptr;
    if (target == nullptr || handler == nullptr)
        return kBindFailed;
    BoundCurve prepared;
    prepared.bindType = binding.customType;
    prepared.customBinding = handler;
    prepared.targetObject = target;
    const int result = handler->BindValue(*target, binding, prepared);
    if (result != kBindFailed)
        bound = prepared;
    return result;
}

int GenericAnimationBindingCache::BindScript(const GenericBinding& binding, Transform& transform, BoundCurve& bound)
{
    MonoBehaviour* behaviour = FindBehaviourWithScript(transform.GetGameObject(), binding);
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        bound.bindType = kBindNone;
        return kBindFailed;
    }
    ScriptingObjectPtr instance = behaviour->GetInstance();
    ScriptingClassPtr klass = behaviour->GetClass();
    CachedComponentBindings* fields = nullptr;
    for (CachedComponentBindings* candidate : m_Scripts)
        if (candidate->scriptingClass == klass)
            fields = candidate;
    if (fields == nullptr)
    {
        fields = GenerateScriptBindings(*behaviour, instance, klass);
        m_Scripts.push_back(fields);
    }
    const int result = BindField(*fields, binding, *behaviour, instance, bound);
    // A reference slot keeps the class its objects must derive from.
    if (result != kBindFailed && bound.bindType == kBindObjectReference)
        bound.customBindingValue = (uint32_t)result;
    return result;
}

int GenericAnimationBindingCache::BindGeneric(const GenericBinding& binding, Transform& transform, BoundCurve& bound)
{
    if (binding.customType != 0)
        return BindCustom(binding, transform, bound);
    if (binding.classID == MonoBehaviour::GetClassIDStatic())
        return BindScript(binding, transform, bound);
    if (binding.classID == kAnimatorClassID)
        return kFloatValueClass;
    if (binding.classID == kGameObjectClassID)
    {
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return kBindFailed;
        bound.targetPtr = nullptr;
        bound.bindType = kBindActiveState;
        bound.targetObject = &transform.GetGameObject();
        return kBoolValueClass;
    }
    Zuvev::Component* component = FindComponentOfClass(transform.GetGameObject(), binding.classID);
    if (component == nullptr)
        return kBindFailed;
    const CachedComponentBindings* fields = GetNativeBindings(*component);
    if (fields == nullptr)
        return kBindFailed;
    return BindField(*fields, binding, *component, component, bound);
}

int GenericAnimationBindingCache::BindPPtrGeneric(const GenericBinding& binding, Transform& transform, BoundCurve& bound)
{
    if (binding.customType != 0)
        return BindCustom(binding, transform, bound);
    if (binding.classID == MonoBehaviour::GetClassIDStatic())
        return BindScript(binding, transform, bound);
    return kBindFailed;
}

GenericAnimationBindingCache* GetGenericAnimationBindingCache()
{
    return gBindingCache;
}

void InitializeGenericAnimationBindingCache(void*)
{
    if (gBindingCache != nullptr)
        return;
    zevuvaz::animation::InitializeMuscleClipTables();
    gBindingCache = ZUVEV_NEW(GenericAnimationBindingCache, kMemAnimation)();
    GlobalCallbacks::Get().domainReloaded.Register(&GenericAnimationBindingCache::DidReloadDomain);
}

void CleanupGenericAnimationBindingCache(void*)
{
    if (gBindingCache == nullptr)
        return;
    GlobalCallbacks::Get().domainReloaded.Unregister(&GenericAnimationBindingCache::DidReloadDomain);
    ZUVEV_DELETE(gBindingCache, kMemAnimation);
}

float GetBoundCurveFloatValue(const BoundCurve& bound)
{
    switch (bound.bindType)
    {
        case kBindFloatField: return *static_cast<const float*>(bound.targetPtr);
        case kBindBoolField: return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0F : 0.0F;
        case kBindActiveState: return static_cast<Zuvev::GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0F : 0.0F;
        default: return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0F;
    }
}

bool SetBoundCurveFloatValue(const BoundCurve& bound, float value)
{
    switch (bound.bindType)
    {
        case kBindActiveState:
            static_cast<Zuvev::GameObject*>(bound.targetObject)->SetSelfActive(BooleanReading(value));
            return false;
        case kBindBoolField:
        {
            uint8_t* field = static_cast<uint8_t*>(bound.targetPtr);
            const uint8_t stored = BooleanReading(value) ? 1 : 0;
            const bool changed = *field != stored;
            *field = stored;
            return changed;
        }
        case kBindFloatField:
        {
            float* field = static_cast<float*>(bound.targetPtr);
            const bool changed = *field != value;
            *field = value;
            return changed;
        }
        default:
            if (bound.customBinding != nullptr)
                bound.customBinding->SetFloatValue(bound, value);
            return false;
    }
}

int32_t GetBoundCurveIntValue(const BoundCurve& bound)
{
    if (bound.bindType == kBindObjectReference)
    {
        ScriptingObjectPtr wrapper = *static_cast<ScriptingObjectPtr*>(bound.targetPtr);
        Object* object = wrapper != nullptr ? static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(wrapper)) : nullptr;
        return object != nullptr ? object->GetInstanceID() : 0;
    }
    return bound.customBinding != nullptr ? bound.customBinding->GetPPtrValue(bound) : 0;
}

bool SetBoundCurveIntValue(const BoundCurve& bound, int32_t instanceID)
{
    if (bound.bindType == kBindObjectReference)
    {
        // Only an object of the field's class (or none) goes into a typed slot.
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && !Object::IsDerivedFromClassID(object->GetClassID(), (int)bound.customBindingValue))
            return false;
        ScriptingObjectPtr wrapper = object != nullptr ? Scripting::ScriptingWrapperFor(object) : nullptr;
        ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(bound.targetPtr);
        const bool changed = *slot != wrapper;
        *slot = wrapper;
        return changed;
    }
    if (bound.customBinding != nullptr)
        bound.customBinding->SetPPtrValue(bound, instanceID);
    return false;
}

void BoundCurveValueAwakeGeneric(Object& object)
{
    object.AwakeFromLoad(kAnimationAwakeFromLoad);
}
}
}
