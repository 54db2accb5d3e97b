#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Misc/DestroyObject.h"


namespace
{
    std::vector<std::string>* gCalls = nullptr;

    // A behaviour of the update list with a name and something to do when called.
    class UpdateProbe : public Behaviour
    {
    public:
        UpdateProbe(const char* name, int order) : Behaviour(kMemBaseObject, kCreateObjectDefault), m_Node(this), m_Label(name), m_Order(order) {}
        void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, m_Order); }
        void RemoveFromManager() override { BaseBehaviourManager::RemoveBehaviour(m_Node); }
        void Update() override
        {
            gCalls->push_back(m_Label);
            if (m_OnUpdate)
                m_OnUpdate();
        }

        BehaviourListNode m_Node;
        std::string m_Label;
        int m_Order;
        std::function<void()> m_OnUpdate;
    };

    class BehaviourManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureObjectLifecycleInitialized();
            gCalls = &m_Calls;
        }
        void TearDown() override
        {
            for (UpdateProbe* probe : m_Probes)
            {
                probe->RemoveFromManager();
                delete_object_internal(probe);
            }
            gCalls = nullptr;
        }

        // Registered as an enabled behaviour of an active game object would be.
        UpdateProbe& Make(const char* name, int order)
        {
            UpdateProbe* probe = ZUVEV_NEW_ALIGNED(UpdateProbe, kMemBaseObject, 16)(name, order);
            Object::AllocateAndAssignInstanceID(probe);
            m_Probes.push_back(probe);
            probe->AddToManager();
            return *probe;
        }

        std::vector<std::string> Run()
        {
            m_Calls.clear();
            GetBehaviourManager().Update();
            return m_Calls;
        }

        std::vector<std::string> m_Calls;
        std::vector<UpdateProbe*> m_Probes;
    };

    typedef std::vector<std::string> Calls;
}

TEST_F(BehaviourManagerTest, Run_AscendingOrderThenRegistrationOrder)
{
    Make("late", 100);
    Make("a", 0);
    Make("early", -1);
    Make("b", 0);
    EXPECT_EQ(Calls({ "early", "a", "b", "late" }), Run());
    EXPECT_EQ(Calls({ "early", "a", "b", "late" }), Run()) << "a run leaves every list in its order";
}

TEST_F(BehaviourManagerTest, ChangesDuringARun_TakeEffectAsTheIteratorPromises)
{
    UpdateProbe& a = Make("a", 0);
    UpdateProbe& b = Make("b", 0);
    UpdateProbe& c = Make("c", 0);
    Run();

    // Registered during a run, even at a lower order: first called in the next run, first.
    UpdateProbe* added = nullptr;
    a.m_OnUpdate = [&] { if (added == nullptr) { added = &Make("new", -5); } };
    EXPECT_EQ(Calls({ "a", "b", "c" }), Run());
    EXPECT_EQ(Calls({ "new", "a", "b", "c" }), Run());
    a.m_OnUpdate = nullptr;

    // Removing the next behaviour of the same order: it is not called in this run.
    a.m_OnUpdate = [&] { b.RemoveFromManager(); };
    EXPECT_EQ(Calls({ "new", "a", "c" }), Run());
    a.m_OnUpdate = nullptr;
    b.AddToManager();
    EXPECT_EQ(Calls({ "new", "a", "c", "b" }), Run());

    // Removing and registering itself again: called once, behind the others from the next run.
    a.m_OnUpdate = [&] { a.RemoveFromManager(); a.AddToManager(); };
    EXPECT_EQ(Calls({ "new", "a", "c", "b" }), Run());
    a.m_OnUpdate = nullptr;
    EXPECT_EQ(Calls({ "new", "c", "b", "a" }), Run());

    // Removing one that already had its turn, and itself: the rest is untouched.
    c.m_OnUpdate = [&] { added->RemoveFromManager(); c.RemoveFromManager(); };
    EXPECT_EQ(Calls({ "new", "c", "b", "a" }), Run());
    EXPECT_EQ(Calls({ "b", "a" }), Run());
}
