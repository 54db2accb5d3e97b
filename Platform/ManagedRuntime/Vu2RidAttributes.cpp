// Attribute instances: built once every image is registered, kept alive by
// GC handles, looked up in declaration order.

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    std::vector<Vu2RidAttribute*>& Unbuilt()
    {
        static std::vector<Vu2RidAttribute*>* s_Unbuilt = new std::vector<Vu2RidAttribute*>();
        return *s_Unbuilt;
    }

    void Collect(const std::vector<Vu2RidAttribute*>& records, Vu2RidClass* filter, bool inheritedOnly,
                 std::vector<Vu2RidObject*>& out)
    {
        for (const Vu2RidAttribute* a : records)
            if (a->instance != nullptr && (filter == nullptr || vu2rid_class_is_subclass_of(a->klass, filter, false)) &&
                (!inheritedOnly || a->klass->attributeInherited))
                out.push_back(a->instance);
    }

    Vu2Rid::ArrayOf<System::Object*> ToArray(const std::vector<Vu2RidObject*>& objects)
    {
        auto array = Vu2Rid::ArrayOf<System::Object*>::New(objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
            array[i] = objects[i];
        return array;
    }
}

namespace Vu2Rid
{
    std::vector<Vu2RidObject*>& BuiltAttributes()
    {
        static std::vector<Vu2RidObject*>* s_Built = new std::vector<Vu2RidObject*>();
        return *s_Built;
    }

    namespace Detail
    {
        void AddAttribute(std::vector<Vu2RidClass*>& classes, std::vector<Vu2RidAttribute*>& records, Vu2RidClass* klass,
                          Vu2RidObject* (*make)(const void*), const void* arguments, uint32_t target, const std::string& owner)
        {
            auto* record = new Vu2RidAttribute();
            record->target = target;
            record->owner = owner;
            record->klass = klass;
            record->make = make;
            record->arguments = arguments;
            classes.push_back(klass);
            records.push_back(record);
            Unbuilt().push_back(record);
        }

        void BuildAttributes()
        {
            std::vector<Vu2RidAttribute*> pending;
            pending.swap(Unbuilt());
            for (Vu2RidAttribute* a : pending)
            {
                // The usage is known only now: the attribute class may be registered after its users.
                if ((a->klass->attributeTargets & a->target) == 0)
                {
                    std::string message = "The attribute " + a->klass->name + " may not be given to " + a->owner + ": its usage excludes it";
                    ErrorString(message.c_str());
                    continue;
                }
                try
                {
                    a->instance = a->make(a->arguments);
                    vu2rid_gchandle_new(a->instance, true);
                    BuiltAttributes().push_back(a->instance);
                }
                catch (const ManagedException& e)
                {
                    std::string message = "The attribute " + a->klass->name + " could not be built: " + ToUTF8(e.Get()->ToString());
                    ErrorString(message.c_str());
                }
            }
        }
    }

    ArrayOf<System::Object*> AttributesOf(Vu2RidClass* klass, Vu2RidClass* filter, bool inherit)
    {
        std::vector<Vu2RidObject*> found;
        for (Vu2RidClass* c = klass; c != nullptr; c = inherit ? c->parent : nullptr)
            Collect(c->attributeRecords, filter, c != klass, found);
        return ToArray(found);
    }

    ArrayOf<System::Object*> AttributesOf(Vu2RidMethod* method, Vu2RidClass* filter, bool inherit)
    {
        std::vector<Vu2RidObject*> found;
        Collect(method->attributeRecords, filter, false, found);
        // The methods it overrides: same slot in the bases.
        if (inherit && method->isVirtual && method->slot >= 0)
            for (Vu2RidClass* c = method->klass->parent; c != nullptr; c = c->parent)
                for (Vu2RidMethod* m : c->methods)
                    if (m->isVirtual && m->slot == method->slot)
                        Collect(m->attributeRecords, filter, true, found);
        return ToArray(found);
    }

    ArrayOf<System::Object*> ParameterAttributesOf(Vu2RidMethod* method, size_t index, bool inherit)
    {
        std::vector<Vu2RidObject*> found;
        auto collect = [&](const Vu2RidMethod* m, bool inheritedOnly) {
            if (index < m->parameterAttributeRecords.size())
                Collect(m->parameterAttributeRecords[index], nullptr, inheritedOnly, found);
        };
        collect(method, false);
        if (inherit && method->isVirtual && method->slot >= 0)
            for (Vu2RidClass* c = method->klass->parent; c != nullptr; c = c->parent)
                for (Vu2RidMethod* m : c->methods)
                    if (m->isVirtual && m->slot == method->slot)
                        collect(m, true);
        return ToArray(found);
    }

    ArrayOf<System::Object*> AttributesOf(Vu2RidField* field, Vu2RidClass* filter)
    {
        std::vector<Vu2RidObject*> found;
        Collect(field->attributeRecords, filter, false, found);
        return ToArray(found);
    }
}

namespace System
{
    Vu2Rid::ArrayOf<Object*> Type::GetCustomAttributes(bool inherit) { return Vu2Rid::AttributesOf(m_Class, nullptr, inherit); }
    Vu2Rid::ArrayOf<Object*> Type::GetCustomAttributes(Type* attributeType, bool inherit)
    {
        if (attributeType == nullptr)
            Vu2Rid::RaiseByName("System", "ArgumentNullException", "attributeType");
        return Vu2Rid::AttributesOf(m_Class, attributeType->m_Class, inherit);
    }

    namespace Reflection
    {
        Vu2Rid::ArrayOf<Object*> MethodBase::GetCustomAttributes(bool inherit)
        {
            return Vu2Rid::AttributesOf(m_Method, nullptr, inherit);
        }
        Vu2Rid::ArrayOf<Object*> FieldInfo::GetCustomAttributes(bool) { return Vu2Rid::AttributesOf(m_Field, nullptr); }
        Vu2Rid::ArrayOf<Object*> ParameterInfo::GetCustomAttributes(bool inherit)
        {
            return Vu2Rid::ParameterAttributesOf(m_Member->m_Method, static_cast<size_t>(m_Position), inherit);
        }
    }
}
