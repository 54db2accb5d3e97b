#pragma once
// One device vertex declaration per distinct vertex layout, created by the
// back-end on first request and destroyed by Clear.
//
// Threads: the device's thread.

#include <map>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class VertexDeclarationCache
{
public:
    virtual ~VertexDeclarationCache() {}
    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& channels) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

    // The cached declaration of an equal layout, else a new one (cached).
    VertexDeclaration* GetVertexDecl(const VertexChannelsInfo& channels)
    {
        auto found = m_Declarations.find(channels);
        if (found != m_Declarations.end())
            return found->second;
        VertexDeclaration* created = CreateVertexDeclaration(channels);
        m_Declarations.emplace(channels, created);
        return created;
    }
    // Destroys every declaration in layout order, then forgets them.
    void Clear()
    {
        for (auto& entry : m_Declarations)
            DestroyVertexDeclaration(entry.second);
        m_Declarations.clear();
    }

private:
    std::map<VertexChannelsInfo, VertexDeclaration*> m_Declarations;
};
