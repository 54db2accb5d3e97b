#include "Runtime/Misc/UserList.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

void UserListNode::Clear()
{
    if (m_List == nullptr)
        return;
    m_List->RemoveIndex(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void UserList::AddUser(UserListNode& node)
{
    node.Clear();
    node.m_List = this;
    node.m_Index = (int32_t)m_Entries.size();
    m_Entries.push_back(Entry{ &node, -1 });
}

void UserList::AddUser(UserList& other)
{
    const int32_t indexHere = (int32_t)m_Entries.size();
    const int32_t indexThere = (int32_t)other.m_Entries.size();
    m_Entries.push_back(Entry{ &other, indexThere });
    other.m_Entries.push_back(Entry{ this, indexHere });
}

void UserList::MoveEntry(int32_t from, int32_t to)
{
    const Entry moved = m_Entries[from];
    m_Entries[to] = moved;
    if (moved.indexInOther < 0)
        static_cast<UserListNode*>(moved.other)->m_Index = to;
    else
        static_cast<UserList*>(moved.other)->m_Entries[moved.indexInOther].indexInOther = to;
}

void UserList::RemoveIndex(int32_t index)
{
    Assert(index >= 0 && (size_t)index < m_Entries.size());
    const int32_t last = (int32_t)m_Entries.size() - 1;
    if (index < m_SendIndex)
    {
        // An entry still waiting for the message being sent: the last waiting
        // one takes its place and the last entry, which has had the message,
        // takes that one's, so the waiting entries stay below the send index.
        const int32_t lastWaiting = --m_SendIndex;
        if (index != lastWaiting)
            MoveEntry(lastWaiting, index);
        if (lastWaiting != last)
            MoveEntry(last, lastWaiting);
    }
    else if (index != last)
        MoveEntry(last, index);
    m_Entries.pop_back();
}

void UserList::Clear()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (entry.indexInOther < 0)
        {
            UserListNode* node = static_cast<UserListNode*>(entry.other);
            node->m_List = nullptr;
            node->m_Index = -1;
        }
        else
        {
            static_cast<UserList*>(entry.other)->RemoveIndex(entry.indexInOther);
        }
    }
    m_Entries.clear();
    m_Entries.shrink_to_fit();
    // Cleared by a receiver during a send: nothing is left waiting.
    if (m_SendIndex > 0)
        m_SendIndex = 0;
}

void UserList::SendMessage(const MessageIdentifier& message)
{
    MessageData data;
    SendMessage(message, data);
}

void UserList::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    // A receiver's removals keep m_SendIndex right (RemoveIndex). A send from
    // inside a receiver to this same list walks the list on its own; the
    // bound by the count keeps the outer walk inside the list afterwards.
    const int32_t outerSendIndex = m_SendIndex;
    int32_t next = (int32_t)m_Entries.size();
    while (next > 0)
    {
        m_SendIndex = next - 1;
        if (Object* target = m_Entries[m_SendIndex].other->GetOwner())
            Zuvev::SendMessageDirect(*target, message, data);
        next = std::min(m_SendIndex, (int32_t)m_Entries.size());
    }
    m_SendIndex = std::min(outerSendIndex, (int32_t)m_Entries.size());
}
