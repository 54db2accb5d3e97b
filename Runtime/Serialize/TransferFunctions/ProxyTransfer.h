#pragma once
// The type-tree builder: running a class's Transfer with it produces one node
// per field with type and field names, byte sizes, versions, meta flags and
// where the field lives inside the object.
//
// Threads: one pass on one thread.

#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TypeTree.h"

class ProxyTransfer : public TransferBase
{
public:
    // objectBase and objectSize locate the native object, so that fields
    // inside it get byte offsets; null and 0 record none.
    ProxyTransfer(TypeTree& tree, uint32_t flags, void* objectBase, int objectSize);

    // A script component's managed object; offsets inside it carry the top bit.
    void SetScriptingObject(void* managedBase, int instanceSize)
    {
        m_ScriptingObjectPtr = static_cast<char*>(managedBase);
        m_ScriptingObjectSize = instanceSize;
    }

    template<class T>
    void Transfer(T& data, const char* name, int metaFlags = 0)
    {
        BeginTransfer(name, SerializeTraits<T>::GetTypeString(), reinterpret_cast<char*>(&data), metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }
    // A field under a type name of the caller's choosing (the root "Base" of a class).
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, int metaFlags = 0)
    {
        BeginTransfer(name, typeName, reinterpret_cast<char*>(&data), metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    template<class T>
    void TransferBasicData(T&) { m_Tree.GetNode(m_ActiveFather).m_ByteSize = (int32_t)sizeof(T); }

    // One element stands for all: the tree describes the element type once.
    template<class C>
    void TransferSTLStyleArray(C&, int metaFlags = 0)
    {
        typedef typename SerializeContainer<C>::element_type Element;
        int32_t size = 0;
        BeginArrayTransfer("Array", "Array", size, metaFlags);
        Element element{};
        Transfer(element, "data");
        EndArrayTransfer();
    }

    void TransferTypeless(unsigned* byteSize, const char* name, int metaFlags = 0);
    void TransferTypelessData(unsigned, void*, int = 0) {}
    void TransferResourceImage(ActiveResourceImage, const char* name, StreamingInfo& info, void*, unsigned)
    {
        Transfer(info, name);
    }

    void BeginTransfer(const char* name, const char* typeName, char* data, int metaFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* typeName, int32_t& size, int metaFlags);
    void EndArrayTransfer();

    void SetVersion(int version) { m_Tree.GetNode(m_ActiveFather).m_Version = (int16_t)version; }
    void Align();

private:
    TypeTree& m_Tree;
    TypeTreeIterator m_ActiveFather;   // null before the first BeginTransfer and after the root ends
    char* m_ObjectPtr;
    int m_ObjectSize;
    char* m_ScriptingObjectPtr;
    int m_ScriptingObjectSize;
    int m_Index;
};
