#include "UIFramework/Utility/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

#include "Runtime/Testing/LogCapture.h"
#include "UIFramework/UIFrameworkTestClasses.h"
#include "UIFramework/Utility/ListPool.h"

namespace UIFrameworkTest
{
    namespace
    {
        using Pool = ZuvevEngine::UI::ObjectPool<PooledThing*>;

        class ObjectPoolTests : public ::testing::Test
        {
        protected:
            // The log's internal calls too.
            void SetUp() override
            {
                RegisterImagesOnce();
                RegisterAllInternalCalls();
            }
        };
    }

    TEST_F(ObjectPoolTests, ANewPool_CreatesOnGet_CountsTheRelease_AndHandsTheReleasedObjectOutAgain)
    {
        Pool* pool = Vu2Rid::New<Pool>(static_cast<Pool::Action*>(nullptr), static_cast<Pool::Action*>(nullptr));
        PooledThing* first = pool->Get();
        EXPECT_EQ(1, pool->get_countAll());
        EXPECT_EQ(1, pool->get_countActive());
        EXPECT_EQ(0, pool->get_countInactive());
        pool->Release(first);
        EXPECT_EQ(0, pool->get_countActive());
        EXPECT_EQ(1, pool->get_countInactive());
        const int32_t made = PooledThing::s_Made;
        EXPECT_EQ(first, pool->Get());
        EXPECT_EQ(made, PooledThing::s_Made) << "nothing new was made";
        EXPECT_EQ(1, pool->get_countAll());
    }

    TEST_F(ObjectPoolTests, ReleasingTheTopElementAgain_LogsOnce_AndDoesNotPushItTwice)
    {
        Pool* pool = Vu2Rid::New<Pool>(static_cast<Pool::Action*>(nullptr), static_cast<Pool::Action*>(nullptr));
        PooledThing* thing = pool->Get();
        pool->Release(thing);
        LogCapture log;
        pool->Release(thing);
        EXPECT_EQ(1U, log.Count("the element is already in the pool"));
        EXPECT_EQ(1, pool->get_countInactive());
        EXPECT_EQ(thing, pool->Get());
        EXPECT_NE(thing, pool->Get()) << "never handed to two borrowers";
    }

    TEST_F(ObjectPoolTests, ABorrowedList_FilledAndReleased_IsTheSameEmptyListWhenBorrowedAgain)
    {
        using Lists = ZuvevEngine::UI::ListPool<int32_t>;
        System::Collections::Generic::List<int32_t>* list = Lists::Get();
        list->Add(3);
        list->Add(4);
        Lists::Release(list);
        System::Collections::Generic::List<int32_t>* again = Lists::Get();
        EXPECT_EQ(list, again);
        EXPECT_EQ(0, again->get_Count());
        Lists::Release(again);
        try
        {
            Lists::Release(nullptr);
            ADD_FAILURE() << "no exception for a null list";
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            EXPECT_EQ(std::string("NullReferenceException"), vu2rid_class_get_name(vu2rid_object_get_class(e.Get())));
        }
    }
}
