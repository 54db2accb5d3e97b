#pragma once
// Classes looked up by name at run time: each registered class names its
// base, the protocols it answers and the optional methods it implements, and
// has a factory. The shell's replaceable classes (the application delegate
// named by `AppControllerClassName`) are made through it, and a subclass can
// be asked whether it still implements a method its base dropped.
//
// Registration is static: a ClassRegistration object at namespace scope in
// the class's own file, kept in release links by referencing it from the
// code that makes the class, or by linking its library whole.
//
// Threads: register before main (static initialisation) or on the main
// thread; look up on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace app
{
    // Every registered class derives from it.
    class Object
    {
    public:
        virtual ~Object() {}
    };

    struct ClassInfo
    {
        std::string name;
        std::string base;                   // empty for a root class
        std::vector<std::string> protocols;  // its own, not its bases'
        std::vector<std::string> methods;    // optional methods it implements itself
        std::function<Object*()> make;       // null for an abstract class
    };

    class ClassRegistry
    {
    public:
        static ClassRegistry& Shared();

        // A second class of a name replaces the first (the last registration
        // wins, as a category would).
        void Register(ClassInfo info);
        void Unregister(const std::string& name);
        const ClassInfo* Find(const std::string& name) const;

        // The class itself counts as its own subclass; false for unknown names.
        bool IsSubclassOf(const std::string& name, const std::string& base) const;
        // Its own protocols or any of its bases'.
        bool ConformsTo(const std::string& name, const std::string& protocol) const;
        // The method is implemented by the class or one of its bases.
        bool Implements(const std::string& name, const std::string& method) const;
        // A new instance, owned by the caller; null for an unknown or
        // abstract class.
        Object* Make(const std::string& name) const;

    private:
        // Whether the class or one of its bases passes the test.
        bool AnyInChain(const std::string& name, const std::function<bool(const ClassInfo&)>& test) const;
        std::vector<ClassInfo> m_Classes;
    };

    // Registers at static initialisation; `T` must derive from app::Object.
    template <class T>
    struct ClassRegistration
    {
        ClassRegistration(const char* name, const char* base, std::vector<std::string> protocols = {}, std::vector<std::string> methods = {})
        {
            ClassRegistry::Shared().Register(
                ClassInfo{ name, base != nullptr ? base : "", std::move(protocols), std::move(methods), [] { return static_cast<Object*>(new T()); } });
        }
    };
}
