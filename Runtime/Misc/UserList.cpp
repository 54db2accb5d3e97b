#include "Runtime/Misc/UserList.h"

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

void UserList::RemoveIndex(int32_t index)
{
    Assert(index >= 0 && (size_t)index < m_Entries.size());
    const int32_t last = (int32_t)m_Entries.size() - 1;
    if (index != last)
    {
        const Entry moved = m_Entries[last];
        m_Entries[index] = moved;
        if (moved.indexInOther < 0)
            static_cast<UserListNode*>(moved.other)->m_Index = index;
        else
            static_cast<UserList*>(moved.other)->m_Entries[moved.indexInOther].indexInOther = index;
    }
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
}
