#include "UIFramework/Utility/IndexedSet.h"

#include <gtest/gtest.h>

#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

#include <string>
#include <vector>

#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "UIFramework/UIFrameworkTestClasses.h"

namespace UIFrameworkTest
{
    namespace
    {
        using Set = ZuvevEngine::UI::IndexedSet<PooledThing*>;

        class IndexedSetTests : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                RegisterImagesOnce();
                RegisterAllInternalCalls();
                m_Set = Vu2Rid::New<Set>();
                for (PooledThing*& thing : m_Things)
                    thing = Vu2Rid::New<PooledThing>();
            }

            // The set's elements by their letter, in index order.
            std::string Letters()
            {
                std::string letters;
                for (int32_t i = 0; i < m_Set->get_Count(); ++i)
                    for (size_t k = 0; k < 4; ++k)
                        if (m_Set->get_Item(i) == m_Things[k])
                            letters += "abcx"[k];
                return letters;
            }

            // The exception class a call raises, or "nothing".
            template<class F>
            static std::string Raised(F&& call)
            {
                try
                {
                    call();
                    return "nothing";
                }
                catch (const Vu2Rid::ManagedException& e)
                {
                    return ExceptionClassName(e);
                }
            }

            Set* m_Set = nullptr;
            PooledThing* m_Things[4] = {};   // a, b, c, x
        };
    }

    TEST_F(IndexedSetTests, RemovingTheMiddleElement_MovesTheLastIntoItsPlace)
    {
        PooledThing* c = m_Things[2];
        for (int k = 0; k < 3; ++k)
            m_Set->Add(m_Things[k]);
        EXPECT_TRUE(m_Set->Remove(m_Things[1]));
        EXPECT_EQ("ac", Letters());
        EXPECT_EQ(1, m_Set->IndexOf(c));
        EXPECT_FALSE(m_Set->Remove(m_Things[1]));
        EXPECT_EQ(-1, m_Set->IndexOf(m_Things[1]));
    }

    TEST_F(IndexedSetTests, AddingAPresentElement_AddUniqueRefuses_AndAddRaisesTheMapsError_LeavingTheSetUnchanged)
    {
        m_Set->Add(m_Things[0]);
        m_Set->Add(m_Things[1]);
        EXPECT_FALSE(m_Set->AddUnique(m_Things[0]));
        EXPECT_EQ("System.ArgumentException", Raised([&] { m_Set->Add(m_Things[1]); }));
        EXPECT_EQ("ab", Letters());
        EXPECT_EQ(1, m_Set->IndexOf(m_Things[1]));
        EXPECT_TRUE(m_Set->AddUnique(m_Things[2]));
        EXPECT_EQ("abc", Letters());
    }

    TEST_F(IndexedSetTests, RemoveAll_TestsTheElementMovedIntoAFreedPlace)
    {
        for (int k = 0; k < 4; ++k)
            m_Set->Add(m_Things[k]);
        PooledThing* keep = m_Things[1];
        m_Set->RemoveAll([keep](PooledThing* thing) { return thing != keep; });
        EXPECT_EQ("b", Letters());
        EXPECT_EQ(0, m_Set->IndexOf(keep));
        m_Set->RemoveAll([](PooledThing*) { return true; });
        EXPECT_EQ(0, m_Set->get_Count());
    }

    TEST_F(IndexedSetTests, SettingAnIndex_ReplacesTheElementInTheMapToo)
    {
        m_Set->Add(m_Things[0]);
        m_Set->Add(m_Things[1]);
        m_Set->set_Item(0, m_Things[3]);
        EXPECT_FALSE(m_Set->Contains(m_Things[0]));
        EXPECT_EQ(0, m_Set->IndexOf(m_Things[3]));
        EXPECT_EQ("xb", Letters());
    }

    TEST_F(IndexedSetTests, Sort_MapsEveryElementToItsNewIndex)
    {
        for (int k = 3; k >= 0; --k)
            m_Set->Add(m_Things[k]);
        m_Set->Sort([](PooledThing* a, PooledThing* b) { return a->m_Serial < b->m_Serial ? -1 : a->m_Serial > b->m_Serial ? 1 : 0; });
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(k, m_Set->IndexOf(m_Things[k]));
    }

    TEST_F(IndexedSetTests, RefusedOperations_RaiseTheirErrors)
    {
        m_Set->Add(m_Things[0]);
        EXPECT_EQ("System.NotSupportedException", Raised([&] { m_Set->Insert(0, m_Things[1]); }));
        EXPECT_EQ("System.NotImplementedException", Raised([&] { m_Set->GetEnumerator(); }));
        EXPECT_EQ("System.ArgumentOutOfRangeException", Raised([&] { m_Set->RemoveAt(1); }));
        EXPECT_EQ("System.ArgumentOutOfRangeException", Raised([&] { m_Set->get_Item(-1); }));
        EXPECT_EQ("a", Letters());
    }
}
