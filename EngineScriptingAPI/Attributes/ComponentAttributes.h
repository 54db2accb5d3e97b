#pragma once
// The attributes that state component rules of a script class: the
// components it needs on its game object, that a game object holds only one
// of it, where it appears in the add-component menu, whether it runs in edit
// mode, whether a click in the scene view selects it. The engine reads the
// first two through AttributeHelperEngine when it adds a script component;
// the others only carry data.
//
// A script class takes them in its description:
//   c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Rigidbody2D>);
//   c.Attribute<DisallowMultipleComponent>();

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    // Classes; several on one class; inherited. Each names up to three
    // types, null where not given.
    class RequireComponent : public System::Attribute
    {
        VU2RID_CLASS(RequireComponent, System::Attribute)
    public:
        System::Type* firstType;
        System::Type* secondType;
        System::Type* thirdType;

        void Ctor(System::Type* requiredComponent);
        void Ctor(System::Type* requiredComponent, System::Type* requiredComponent2);
        void Ctor(System::Type* requiredComponent, System::Type* requiredComponent2, System::Type* requiredComponent3);
    };

    // Classes; one per class; not inherited: the walk asks each class of a
    // chain for its own.
    class DisallowMultipleComponent : public System::Attribute
    {
        VU2RID_CLASS(DisallowMultipleComponent, System::Attribute)
    };

    class AddComponentMenu : public System::Attribute
    {
        VU2RID_CLASS(AddComponentMenu, System::Attribute)
    public:
        System::String* menuPath;
        int32_t menuOrder;

        // Order 0.
        void Ctor(System::String* path);
        void Ctor(System::String* path, int32_t order);
    };

    // The player looks AttributeHelperEngine.CheckIsEditorScript up but never calls it.
    class ExecuteInEditMode : public System::Attribute
    {
        VU2RID_CLASS(ExecuteInEditMode, System::Attribute)
    };

    class SelectionBaseAttribute : public System::Attribute
    {
        VU2RID_CLASS(SelectionBaseAttribute, System::Attribute)
    };

    void RegisterComponentAttributes(Vu2RidImage* image, const char* nameSpace);
}
