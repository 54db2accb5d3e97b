#include "EngineScriptingAPI/ZuvevString.h"

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

TEST_F(ScriptSide, ZuvevStringFormat_FormatsAsTheCoreLibrary_AndRaisesWhatItRaises)
{
    EXPECT_EQ("3 x 4.50", U8(ZuvevString::Format("{0} x {1:F2}", 3, 4.5F)));
    Vu2Rid::ArrayOf<System::Object*> args = Vu2Rid::ArrayOf<System::Object*>::New(2);
    args[0] = Vu2Rid::Box(7);
    args[1] = Vu2Rid::NewString("b");
    EXPECT_EQ("b7", U8(ZuvevString::Format(Vu2Rid::NewString("{1}{0}"), args)));
    EXPECT_EQ("FormatException: Index (zero based) must be greater than or equal to zero and less than the size of the argument list.",
              MessageRaisedBy([&] { ZuvevString::Format(Vu2Rid::NewString("{0}{2}"), args); }));
    EXPECT_EQ("FormatException: Index (zero based) must be greater than or equal to zero and less than the size of the argument list.",
              MessageRaisedBy([] { ZuvevString::Format("{1}", 1.0F); }));
    EXPECT_EQ("ArgumentNullException", MessageRaisedBy([&] { ZuvevString::Format(static_cast<System::String*>(nullptr), args); })
                                           .substr(0, 21));
}
