#pragma once
// The text mesh the text rendering area does not provide yet: a component
// (class 102) that keeps its text, with its text internal calls.
//
// Threads: main thread.

#include <string>

#include "Runtime/BaseClasses/GameObject.h"

namespace TextRenderingPrivate
{
    class TextMesh : public Zuvev::Component
    {
    public:
        TextMesh(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 102; }

        // UTF-8.
        std::string m_Text;
    };
}

// Gives the text mesh row its stand-in.
void RegisterTextRenderingStandIn();
