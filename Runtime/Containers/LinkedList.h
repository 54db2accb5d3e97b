#pragma once
// The intrusive circular doubly linked list: owners (behaviours, renderers,
// transforms) embed a ListNode and join lists through it. A list never
// allocates or frees nodes; a node is in at most one list at a time.

#include <cstddef>

// Two links; both null when the element is in no list.
class ListElement
{
public:
    ListElement() : m_Prev(nullptr), m_Next(nullptr) {}
    // Copying an element would duplicate its links into a list it is not part of.
    ListElement(const ListElement&) = delete;
    ListElement& operator=(const ListElement&) = delete;

    // An element is in a list exactly when its previous link is set.
    bool IsInList() const { return m_Prev != nullptr; }

    // Joins the neighbours and clears both links; nothing when not in a list.
    void RemoveFromList()
    {
        if (!IsInList())
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    // Links this (unlinked) element just before pos.
    void InsertInList(ListElement* pos)
    {
        m_Prev = pos->m_Prev;
        m_Next = pos;
        m_Prev->m_Next = this;
        pos->m_Prev = this;
    }

    ListElement* GetPrev() const { return m_Prev; }
    ListElement* GetNext() const { return m_Next; }

private:
    template<typename> friend class List;

    ListElement* m_Prev;
    ListElement* m_Next;
};

// A list element with a pointer to the object that embeds it.
template<typename T>
class ListNode : public ListElement
{
public:
    explicit ListNode(T* data = nullptr) : m_Data(data) {}

    T* GetData() const { return m_Data; }
    void SetData(T* data) { m_Data = data; }

private:
    T* m_Data;
};

// Nodes still linked when a list is destroyed keep pointing at its dead root:
// owners remove their nodes first.
template<typename Node>
class List
{
public:
    class iterator
    {
    public:
        explicit iterator(ListElement* element = nullptr) : m_Element(element) {}
        Node& operator*() const { return static_cast<Node&>(*m_Element); }
        Node* operator->() const { return static_cast<Node*>(m_Element); }
        iterator& operator++() { m_Element = m_Element->GetNext(); return *this; }
        iterator& operator--() { m_Element = m_Element->GetPrev(); return *this; }
        bool operator==(const iterator& other) const { return m_Element == other.m_Element; }
        bool operator!=(const iterator& other) const { return m_Element != other.m_Element; }
    private:
        ListElement* m_Element;
    };

    List() { m_Root.m_Prev = m_Root.m_Next = &m_Root; }
    ~List() { m_Root.m_Prev = m_Root.m_Next = nullptr; }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Moves the node to the front, unlinking it from wherever it was.
    void push_front(Node& node)
    {
        if (m_Root.m_Next == &node)
            return;
        node.RemoveFromList();
        node.InsertInList(m_Root.m_Next);
    }

    // Moves the node to the end, unlinking it from wherever it was.
    void push_back(Node& node)
    {
        if (static_cast<ListElement*>(&node) == &m_Root || m_Root.m_Prev == &node)
            return;
        node.RemoveFromList();
        node.InsertInList(&m_Root);
    }

    static void erase(Node& node) { node.RemoveFromList(); }

    // Moves every node of other to the end of this list, in order, in constant
    // time; other is left empty.
    void splice_back(List& other)
    {
        if (&other == this || other.empty())
            return;
        ListElement* first = other.m_Root.m_Next;
        ListElement* last = other.m_Root.m_Prev;
        ListElement* tail = m_Root.m_Prev;
        tail->m_Next = first;
        first->m_Prev = tail;
        last->m_Next = &m_Root;
        m_Root.m_Prev = last;
        other.m_Root.m_Prev = other.m_Root.m_Next = &other.m_Root;
    }

    bool empty() const { return m_Root.m_Next == &m_Root; }
    // Walks the list.
    size_t size_slow() const
    {
        size_t count = 0;
        for (const ListElement* e = m_Root.m_Next; e != &m_Root; e = e->GetNext())
            ++count;
        return count;
    }

    Node& front() { return static_cast<Node&>(*m_Root.m_Next); }
    Node& back() { return static_cast<Node&>(*m_Root.m_Prev); }
    iterator begin() { return iterator(m_Root.m_Next); }
    iterator end() { return iterator(&m_Root); }

    const ListElement& root() const { return m_Root; }

private:
    ListElement m_Root;
};
