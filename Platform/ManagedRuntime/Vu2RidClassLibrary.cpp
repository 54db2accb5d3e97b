// Registration of the class library's classes into the core library image.

#include "Platform/ManagedRuntime/Vu2RidDateTime.h"
#include "Platform/ManagedRuntime/Vu2RidEncoding.h"
#include "Platform/ManagedRuntime/Vu2RidEnvironment.h"
#include "Platform/ManagedRuntime/Vu2RidFile.h"
#include "Platform/ManagedRuntime/Vu2RidHashtable.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "Platform/ManagedRuntime/Vu2RidPrivate.h"
#include "Platform/ManagedRuntime/Vu2RidRandom.h"
#include "Platform/ManagedRuntime/Vu2RidRegex.h"
#include "Platform/ManagedRuntime/Vu2RidStack.h"
#include "Platform/ManagedRuntime/Vu2RidStringBuilder.h"

namespace System
{
    class FlagsAttribute : public Attribute
    {
        VU2RID_CLASS(FlagsAttribute, Attribute)
    };
}
VU2RID_DESCRIBE(System::FlagsAttribute) {}

namespace
{
    Vu2RidClass* s_DictionaryDefinition;
    Vu2RidClass* s_StackDefinition;

    // A class of static members only (C#'s static class): never instantiated.
    template<class T>
    void RegisterStaticClass(Vu2RidImage* image, const char* nameSpace, const char* name)
    {
        if (Vu2RidClass* klass = Vu2Rid::RegisterClass<T>(image, nameSpace, name))
        {
            klass->isAbstract = true;
            klass->flags |= kVu2RidTypeAbstract | kVu2RidTypeSealed;
        }
    }
}

namespace Vu2Rid
{
    Vu2RidClass* DictionaryDefinition() { return s_DictionaryDefinition; }
    Vu2RidClass* StackDefinition() { return s_StackDefinition; }

    void RegisterClassLibrary(Vu2RidImage* corlib)
    {
        using namespace System::Collections;
        Vu2RidClass* object = ClassOf<System::Object>();
        RegisterClass<System::FlagsAttribute>(corlib, "System", "FlagsAttribute");
        RegisterClass<CollectionEnumerator>(corlib, "System.Collections", "CollectionEnumerator")->flags &= ~kVu2RidTypePublic;
        RegisterClass<System::StringComparer>(corlib, "System", "StringComparer");
        RegisterClass<System::Text::StringBuilder>(corlib, "System.Text", "StringBuilder");
        RegisterClass<System::Text::Encoding>(corlib, "System.Text", "Encoding");
        RegisterStaticClass<System::Text::RegularExpressions::Regex>(corlib, "System.Text.RegularExpressions", "Regex");

        RegisterInterface<IDictionary>(corlib, "System.Collections", "IDictionary");
        RegisterInterface<IList>(corlib, "System.Collections", "IList");
        RegisterValueType<DictionaryEntry>(corlib, "System.Collections", "DictionaryEntry");

        s_DictionaryDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "Dictionary`2", object);
        s_StackDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "Stack`1", object);

        RegisterGenericInstance<Generic::List<System::Object*>>(ListDefinition(), {object});
        RegisterClass<ArrayList>(corlib, "System.Collections", "ArrayList");
        RegisterGenericInstance<ObjectDictionary>(s_DictionaryDefinition, {object, object});
        RegisterClass<Hashtable>(corlib, "System.Collections", "Hashtable");
        RegisterGenericInstance<Generic::Stack<System::Object*>>(s_StackDefinition, {object});
        RegisterClass<Stack>(corlib, "System.Collections", "Stack");

        RegisterEnum<System::DateTimeKind>(corlib, "System", "DateTimeKind",
                                           {{"Unspecified", System::DateTimeKind::Unspecified}, {"Utc", System::DateTimeKind::Utc}, {"Local", System::DateTimeKind::Local}});
        RegisterValueType<System::DateTime>(corlib, "System", "DateTime");
        RegisterClass<System::Random>(corlib, "System", "Random");
        RegisterStaticClass<System::Environment>(corlib, "System", "Environment");
        RegisterStaticClass<System::GC>(corlib, "System", "GC");
        RegisterStaticClass<System::IO::File>(corlib, "System.IO", "File");
    }
}
