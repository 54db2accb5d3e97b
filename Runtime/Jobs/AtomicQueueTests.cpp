#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Jobs/AtomicQueue.h"
#include "Runtime/Jobs/ConcurrentFreeList.h"

namespace
{
    AtomicNode* NewNode(uintptr_t payload)
    {
        AtomicNode* node = new (JobSystemAllocate(sizeof(AtomicNode), kMemThread)) AtomicNode();
        node->SetData(0, reinterpret_cast<void*>(payload));
        return node;
    }

    uintptr_t Payload(const AtomicNode* node) { return reinterpret_cast<uintptr_t>(node->GetData(0)); }
}

TEST(AtomicQueue, DequeueOnEmptyQueue_ReturnsNullAndKeepsTag)
{
    AtomicQueue* queue = CreateAtomicQueue();
    ASSERT_NE(nullptr, queue);
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(nullptr, queue->Dequeue());
    EXPECT_EQ(0u, queue->Tag());
    DestroyAtomicQueue(queue);
}

TEST(AtomicQueue, Dequeue_HandsPayloadsOutInOrderOnTheNodesThatServedAsDummy)
{
    AtomicQueue* queue = CreateAtomicQueue();
    AtomicNode* a = NewNode('A');
    AtomicNode* b = NewNode('B');
    AtomicNode* c = NewNode('C');
    queue->Enqueue(a);
    queue->Enqueue(b);
    queue->Enqueue(c);

    AtomicNode* first = queue->Dequeue();
    AtomicNode* second = queue->Dequeue();
    AtomicNode* third = queue->Dequeue();
    EXPECT_EQ('A', Payload(first));
    EXPECT_EQ('B', Payload(second));
    EXPECT_EQ('C', Payload(third));
    EXPECT_TRUE(first != a && first != b && first != c);  // the queue's first dummy
    EXPECT_EQ(a, second);
    EXPECT_EQ(b, third);
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(3u, queue->Tag());

    // c is the dummy now and is freed with the queue.
    DestroyAtomicQueue(queue);
    for (AtomicNode* node : { first, second, third })
        JobSystemFree(node, kMemThread);
}

TEST(AtomicQueue, EnqueueAll_AppendsAWholeChainBehindEarlierElements)
{
    AtomicQueue* queue = CreateAtomicQueue();
    AtomicNode* nodes[4] = { NewNode(0), NewNode(1), NewNode(2), NewNode(3) };
    queue->Enqueue(nodes[0]);
    nodes[1]->Link(nodes[2]);
    nodes[2]->Link(nodes[3]);
    queue->EnqueueAll(nodes[1], nodes[3]);

    std::vector<AtomicNode*> out;
    for (uintptr_t expected = 0; expected < 4; ++expected)
    {
        AtomicNode* node = queue->Dequeue();
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(expected, Payload(node));
        out.push_back(node);
    }
    EXPECT_EQ(nullptr, queue->Dequeue());
    DestroyAtomicQueue(queue);
    for (AtomicNode* node : out)
        JobSystemFree(node, kMemThread);
}

TEST(AtomicQueue, ConcurrentProducersAndConsumers_EveryItemArrivesExactlyOnceAndInProducerOrder)
{
    const int kThreads = 4;
    const int kPerThread = 100000;
    AtomicQueue* queue = CreateAtomicQueue();
    ConcurrentFreeList<AtomicNode> nodes(0, kMemThread);
    std::vector<std::atomic<int>> seen(kThreads * kPerThread);
    std::atomic<int> consumed(0);
    std::atomic<int> outOfOrder(0);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                AtomicNode* node = nodes.Allocate();
                node->SetData(0, reinterpret_cast<void*>((uintptr_t)(t * kPerThread + i)));
                queue->Enqueue(node);
            }
        });
        threads.emplace_back([&] {
            // One consumer sees the items of one producer in increasing order.
            std::vector<int> last(kThreads, -1);
            while (consumed.load() < kThreads * kPerThread)
            {
                AtomicNode* node = queue->Dequeue();
                if (node == nullptr)
                    continue;
                int item = (int)Payload(node);
                nodes.Push(node);
                seen[item].fetch_add(1);
                if (item <= last[item / kPerThread])
                    outOfOrder.fetch_add(1);
                last[item / kPerThread] = item;
                consumed.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    int wrong = 0;
    for (std::atomic<int>& count : seen)
        wrong += count.load() != 1;
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(0, outOfOrder.load());
    EXPECT_TRUE(queue->IsEmpty());
    DestroyAtomicQueue(queue);
}

TEST(AtomicContainers, WarmFreeList_PushPopEnqueueAndDequeueAllocateNothing)
{
    AtomicQueue* queue = CreateAtomicQueue();
    AtomicStack* stack = CreateAtomicStack();
    ConcurrentFreeList<AtomicNode> nodes(16, kMemThread);

    uint64_t before = GetJobSystemAllocationCount();
    for (int round = 0; round < 100; ++round)
    {
        AtomicNode* taken[16];
        for (AtomicNode*& node : taken)
        {
            node = nodes.Allocate();
            queue->Enqueue(node);
        }
        for (int i = 0; i < 16; ++i)
            stack->Push(queue->Dequeue());
        while (AtomicNode* node = stack->Pop())
            nodes.Push(node);
    }
    EXPECT_EQ(before, GetJobSystemAllocationCount());

    // The queue kept one of the list's nodes as its dummy and gave its own out.
    DestroyAtomicStack(stack);
    DestroyAtomicQueue(queue);
}
