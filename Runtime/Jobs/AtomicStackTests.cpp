#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Jobs/AtomicStack.h"

namespace
{
    struct AtomicStackFixture : ::testing::Test
    {
        AtomicStack* stack = CreateAtomicStack();
        AtomicNode a{}, b{}, c{};
        ~AtomicStackFixture() override { DestroyAtomicStack(stack); }
    };

    // State the ABA hook works on: it runs once, from inside the first Pop.
    struct AbaScenario
    {
        AtomicNode* a;
        AtomicNode* b;
        bool ran;
    };
    AbaScenario s_Aba;

    void PopTwoAndPushFirstBack(AtomicStack* stack)
    {
        if (s_Aba.ran)
            return;
        s_Aba.ran = true;
        g_AtomicStackBeforePopSwap = nullptr;
        EXPECT_EQ(s_Aba.a, stack->Pop());
        EXPECT_EQ(s_Aba.b, stack->Pop());
        stack->Push(s_Aba.a);
    }
}

TEST_F(AtomicStackFixture, PopAndPopAllOnEmptyStack_ReturnNullAndKeepTag)
{
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(nullptr, stack->Pop());
    EXPECT_EQ(nullptr, stack->PopAll());
    EXPECT_EQ(0u, stack->Tag());
}

TEST_F(AtomicStackFixture, PushPopAndChains_AreLastInFirstOutAndCountEveryChange)
{
    stack->Push(&a);
    b.Link(&c);
    stack->PushAll(&b, &c);  // b, c on top of a
    EXPECT_EQ(2u, stack->Tag());
    EXPECT_EQ(&b, stack->Pop());
    EXPECT_EQ(&c, stack->Pop());
    EXPECT_EQ(&a, stack->Pop());
    EXPECT_EQ(nullptr, stack->Pop());
    EXPECT_EQ(5u, stack->Tag());

    stack->Push(&a);
    stack->Push(&b);
    AtomicNode* chain = stack->PopAll();
    EXPECT_EQ(&b, chain);
    EXPECT_EQ(&a, chain->Next());
    EXPECT_EQ(nullptr, a.Next());
    EXPECT_TRUE(stack->IsEmpty());
}

TEST_F(AtomicStackFixture, TopPoppedAndPushedBackBeforeSwap_SwapFailsOnTagAndPopStaysCorrect)
{
    stack->Push(&b);
    stack->Push(&a);  // a -> b, tag 2
    s_Aba = AbaScenario{ &a, &b, false };
    g_AtomicStackBeforePopSwap = PopTwoAndPushFirstBack;

    // The pop read (a, 2) and a's link b; meanwhile a and b were popped and a
    // pushed back (tag 5). Without the tag the swap would install b, which is
    // no longer on the stack.
    AtomicNode* popped = stack->Pop();
    g_AtomicStackBeforePopSwap = nullptr;

    EXPECT_TRUE(s_Aba.ran);
    EXPECT_EQ(&a, popped);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(6u, stack->Tag());
}

TEST(AtomicStack, ConcurrentPushAndPop_EveryNodeIsPoppedExactlyOnce)
{
    const int kThreads = 4;
    const int kPerThread = 100000;
    std::vector<AtomicNode> nodes(kThreads * kPerThread);
    std::vector<std::atomic<int>> seen(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i].data[0] = reinterpret_cast<void*>(i);
    AtomicStack* stack = CreateAtomicStack();
    std::atomic<int> popped(0);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                stack->Push(&nodes[t * kPerThread + i]);
        });
        threads.emplace_back([&] {
            while (popped.load() < kThreads * kPerThread)
            {
                if (AtomicNode* node = stack->Pop())
                {
                    seen[reinterpret_cast<size_t>(node->data[0])].fetch_add(1);
                    popped.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    int wrong = 0;
    for (std::atomic<int>& count : seen)
        wrong += count.load() != 1;
    EXPECT_EQ(0, wrong);
    EXPECT_TRUE(stack->IsEmpty());
    DestroyAtomicStack(stack);
}
