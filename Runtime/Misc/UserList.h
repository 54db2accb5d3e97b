#pragma once
// Links between objects that use each other, so that a used object can tell
// all its users about a change and either side can drop the link when it goes
// away, without searching.
//
// A UserListNode is the one-way side: registered in at most one list. Two
// UserLists link both ways. Every entry knows the index of its match on the
// other side, so removal is a swap-remove that repairs one index.
//
// Threads: main thread only.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

class Object;
class UserList;
struct MessageIdentifier;
struct MessageData;

// Both UserListNode and UserList start with their owning object, so the other
// side of an entry always yields the object to notify.
class UserListBase
{
public:
    struct Entry
    {
        UserListBase* other;    // a UserListNode or a UserList
        int32_t indexInOther;   // the matching entry in the other list; -1 when the other side is a node
    };

    explicit UserListBase(Object* owner) : m_Owner(owner) {}
    Object* GetOwner() const { return m_Owner; }

protected:
    Object* m_Owner;
};

class UserListNode : public UserListBase
{
public:
    explicit UserListNode(Object* owner) : UserListBase(owner), m_List(nullptr), m_Index(-1) {}
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    // Removes the node from its list; nothing when it is in none.
    void Clear();
    bool IsInList() const { return m_List != nullptr; }
    UserList* GetList() const { return m_List; }
    int32_t GetIndex() const { return m_Index; }

private:
    friend class UserList;
    UserList* m_List;
    int32_t m_Index;
};

class UserList : public UserListBase
{
public:
    explicit UserList(Object* owner, MemLabelIdentifier label = kMemBaseObject) : UserListBase(owner), m_Entries(label) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // Registers the node here, removing it from the list it was in first.
    void AddUser(UserListNode& node);
    // Links the two lists both ways.
    void AddUser(UserList& other);
    // Swap-removes one entry; the entry moved into its place has its other
    // side told its new index.
    void RemoveIndex(int32_t index);
    // Unlinks every entry on both sides and frees the entry storage.
    void Clear();

    // Sends the message straight to the owning object of every entry's other
    // side (empty message data in the first form), last entry first. A
    // receiver may remove entries, its own or others', or clear the list:
    // every entry still registered when its turn comes gets the message once;
    // entries added meanwhile get none.
    void SendMessage(const MessageIdentifier& message);
    void SendMessage(const MessageIdentifier& message, MessageData& data);

    size_t size() const { return m_Entries.size(); }
    const Entry& operator[](size_t index) const { return m_Entries[index]; }

private:
    // Puts the entry at from into to and tells its other side the new index.
    void MoveEntry(int32_t from, int32_t to);

    dynamic_array<Entry, 8> m_Entries;
    // While a send runs: the entry being sent to. Entries from here to the end
    // have had the message; those below have not.
    int32_t m_SendIndex = -1;
};
