#include "Platform/Application/ClassRegistry.h"

#include <algorithm>

namespace app
{
    ClassRegistry& ClassRegistry::Shared()
    {
        static ClassRegistry s_Registry;
        return s_Registry;
    }

    void ClassRegistry::Register(ClassInfo info)
    {
        Unregister(info.name);
        m_Classes.push_back(std::move(info));
    }

    void ClassRegistry::Unregister(const std::string& name)
    {
        std::erase_if(m_Classes, [&](const ClassInfo& c) { return c.name == name; });
    }

    const ClassInfo* ClassRegistry::Find(const std::string& name) const
    {
        for (const ClassInfo& c : m_Classes)
            if (c.name == name)
                return &c;
        return nullptr;
    }

    // The walk is bounded by the number of classes, so a base cycle (a
    // registration mistake) ends instead of looping.
    bool ClassRegistry::AnyInChain(const std::string& name, const std::function<bool(const ClassInfo&)>& test) const
    {
        const ClassInfo* c = Find(name);
        for (size_t steps = 0; c != nullptr && steps <= m_Classes.size(); ++steps, c = Find(c->base))
            if (test(*c))
                return true;
        return false;
    }

    bool ClassRegistry::IsSubclassOf(const std::string& name, const std::string& base) const
    {
        return AnyInChain(name, [&](const ClassInfo& c) { return c.name == base; });
    }

    bool ClassRegistry::ConformsTo(const std::string& name, const std::string& protocol) const
    {
        return AnyInChain(name, [&](const ClassInfo& c) { return std::find(c.protocols.begin(), c.protocols.end(), protocol) != c.protocols.end(); });
    }

    bool ClassRegistry::Implements(const std::string& name, const std::string& method) const
    {
        return AnyInChain(name, [&](const ClassInfo& c) { return std::find(c.methods.begin(), c.methods.end(), method) != c.methods.end(); });
    }

    Object* ClassRegistry::Make(const std::string& name) const
    {
        const ClassInfo* c = Find(name);
        return c != nullptr && c->make ? c->make() : nullptr;
    }
}
