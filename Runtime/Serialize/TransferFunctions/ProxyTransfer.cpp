#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"

ProxyTransfer::ProxyTransfer(TypeTree& tree, uint32_t flags, void* objectBase, int objectSize)
    : m_Tree(tree), m_ObjectPtr(static_cast<char*>(objectBase)), m_ObjectSize(objectSize), m_ScriptingObjectPtr(nullptr),
      m_ScriptingObjectSize(0), m_Index(0)
{
    m_Flags = flags;
}

void ProxyTransfer::BeginTransfer(const char* name, const char* typeName, char* data, int metaFlags)
{
    TypeTreeIterator node;
    if (m_ActiveFather.IsNull())
    {
        node = m_Tree.Root();
        m_Tree.GetNode(node).m_MetaFlag = metaFlags;
    }
    else
    {
        const int parentFlags = m_Tree.GetNode(m_ActiveFather).m_MetaFlag;
        node = m_Tree.AddChild(m_ActiveFather);
        m_Tree.GetNode(node).m_MetaFlag = (metaFlags | parentFlags) & ~kAnyChildUsesAlignBytesFlag;
    }
    m_Tree.AssignTypeString(node, typeName);
    m_Tree.AssignNameString(node, name);
    TypeTreeNode& stored = m_Tree.GetNode(node);
    stored.m_ByteSize = 0;
    if ((stored.m_MetaFlag & kIgnoreInMetaFiles) && (m_Flags & kIgnoreFieldIndexForHiddenFields))
        stored.m_Index = -1;
    else
        stored.m_Index = m_Index++;

    if (data != nullptr)
    {
        const intptr_t offset = m_ObjectPtr != nullptr ? data - m_ObjectPtr : -1;
        const intptr_t scriptOffset = m_ScriptingObjectPtr != nullptr ? data - m_ScriptingObjectPtr : -1;
        if (m_ObjectPtr != nullptr && offset >= 0 && offset < m_ObjectSize)
            m_Tree.AssignByteOffset(node, (uint32_t)offset);
        else if (m_ScriptingObjectPtr != nullptr && scriptOffset >= 0 && scriptOffset < m_ScriptingObjectSize)
            m_Tree.AssignByteOffset(node, (uint32_t)scriptOffset | 0x80000000u);
    }
    m_ActiveFather = node;
}

void ProxyTransfer::EndTransfer()
{
    const TypeTreeIterator child = m_ActiveFather;
    m_ActiveFather = child.Father();
    if (m_ActiveFather.IsNull())
        return;
    const TypeTreeNode& childNode = m_Tree.GetNode(child);
    TypeTreeNode& parent = m_Tree.GetNode(m_ActiveFather);
    if (parent.m_ByteSize == -1 || childNode.m_ByteSize == -1)
        parent.m_ByteSize = -1;
    else
        parent.m_ByteSize += childNode.m_ByteSize;
    // A child that aligns, or holds a field that does, makes the parent's
    // byte size useless for skipping it.
    if (childNode.m_MetaFlag & (kAnyChildUsesAlignBytesFlag | kAlignBytesFlag))
        parent.m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void ProxyTransfer::BeginArrayTransfer(const char* name, const char* typeName, int32_t& size, int metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_Tree.GetNode(m_ActiveFather).m_IsArray = 1;
    Transfer(size, "size");
}

void ProxyTransfer::EndArrayTransfer()
{
    m_Tree.GetNode(m_ActiveFather).m_ByteSize = -1;
    EndTransfer();
}

void ProxyTransfer::TransferTypeless(unsigned*, const char* name, int metaFlags)
{
    int32_t size = 0;
    BeginArrayTransfer(name, "TypelessData", size, metaFlags);
    uint8_t element = 0;
    Transfer(element, "data");
    EndArrayTransfer();
    Align();
}

void ProxyTransfer::Align()
{
    const TypeTreeIterator children = m_ActiveFather.Children();
    if (children.IsNull())
        return;
    m_Tree.GetNode(children.Last()).m_MetaFlag |= kAlignBytesFlag;
    m_Tree.GetNode(m_ActiveFather).m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}
