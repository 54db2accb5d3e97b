#include "Runtime/Jobs/AtomicList.h"

bool AtomicList::Add(AtomicNode* first, AtomicNode* last, uint64_t expectedTag)
{
    AtomicTaggedPointer::Value head = m_Head.Load();  // the tag test needs the true pair
    for (;;)
    {
        if (head.tag != expectedTag)
            return false;
        last->Link(head.node);
        if (m_Head.CompareAndSwap(head, AtomicTaggedPointer::Value{ first, expectedTag }))
            return true;
    }
}
