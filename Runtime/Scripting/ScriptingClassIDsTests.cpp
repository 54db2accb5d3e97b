#include "Runtime/Scripting/ScriptingClassIDs.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"

// Script classes named like native classes, and plain managed classes.
namespace ClassIDTest
{
    class Camera : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Camera, ZuvevEngine::MonoBehaviour)
    };
    class Transform : public ZuvevEngine::ScriptableObject
    {
        VU2RID_CLASS(Transform, ZuvevEngine::ScriptableObject)
    };
    class Helper : public ZuvevEngine::Object
    {
        VU2RID_CLASS(Helper, ZuvevEngine::Object)
    };
}
VU2RID_DESCRIBE(ClassIDTest::Camera) {}
VU2RID_DESCRIBE(ClassIDTest::Transform) {}
VU2RID_DESCRIBE(ClassIDTest::Helper) {}

namespace
{
    void RegisterClassIDTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-ClassIDTest.dll");
        Vu2Rid::RegisterClass<ClassIDTest::Camera>(image, "Game", "Camera");
        Vu2Rid::RegisterClass<ClassIDTest::Transform>(image, "Game", "Transform");
        Vu2Rid::RegisterClass<ClassIDTest::Helper>(image, "Game", "Helper");
    }

    class ScriptingClassIDTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(RegisterClassIDTestImage);
            MonoManagerTest::SetUp();
            MakeMonoManager({"ZuvevEngine.dll", "Assembly-ClassIDTest.dll"});
        }
    };
}

TEST_F(ScriptingClassIDTest, ScriptClassesMapTo114_EngineClassesToTheirOwnIDs_OthersToMinusOne)
{
    struct Case
    {
        const char* nameSpace;
        const char* name;
        int classID;
    } cases[] = {
        {"Game", "Camera", 114},                // named like the camera class, but a script class
        {"Game", "Transform", 114},             // named like a native class, derived from ScriptableObject
        {"ZuvevEngine", "ScriptableObject", 114},
        {"ZuvevEngine", "MonoBehaviour", 114},
        {"ZuvevEngine", "Camera", 20},
        {"ZuvevEngine", "Transform", 4},
        {"ZuvevEngine", "GameObject", 1},
        {"ZuvevEngine", "Object", 0},
        {"Game", "Helper", 0},                  // no native class of its name: its base's
        {"System", "String", -1},               // not an engine object
    };
    for (const Case& c : cases)
    {
        ScriptingClassPtr klass = scripting_class_from_fullname("", c.nameSpace, c.name);
        ASSERT_NE(nullptr, klass) << c.nameSpace << "." << c.name;
        EXPECT_EQ(c.classID, Scripting::GetClassIDFromScriptingClass(klass)) << c.nameSpace << "." << c.name;
    }
    EXPECT_EQ(-1, Scripting::GetClassIDFromScriptingClass(nullptr));
    EXPECT_EQ(scripting_class_from_fullname("", "ZuvevEngine", "Transform"), Scripting::ClassIDToScriptingType(4));
    EXPECT_EQ(nullptr, Scripting::ClassIDToScriptingType(-5));
}
