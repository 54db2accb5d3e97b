#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <gc/gc.h>
#include <gc/gc_mark.h>

#include "Platform/ManagedRuntime/ManagedRuntimeTestSupport.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidPrivate.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Testing/LogCapture.h"

// The worked example of the design document: three levels, each overriding
// Area; Square overrides without registering its override.
namespace Shapes
{
    class Shape : public System::Object
    {
        VU2RID_CLASS(Shape, System::Object)
    public:
        int32_t m_Sides;
        System::String* m_Name;
        void Ctor() { m_Sides = 1; }
        virtual float Area() { return 0.0f; }
        float Scaled(float factor) { return Area() * factor; }
    };

    class Rectangle : public Shape
    {
        VU2RID_CLASS(Rectangle, Shape)
    public:
        float m_Width;
        float m_Height;
        void Ctor() { Super::Ctor(); m_Sides = 4; m_Width = 2.0f; m_Height = 3.0f; }
        float Area() override { return m_Width * m_Height; }
    };

    class Square : public Rectangle
    {
        VU2RID_CLASS(Square, Rectangle)
    public:
        float Area() override { return m_Width * m_Width; }
    };

    // A class with a finalizer, counting where its finalizers ran.
    class Tracked : public System::Object
    {
        VU2RID_CLASS(Tracked, System::Object)
    public:
        int64_t m_Payload;
        static std::atomic<int> s_FinalizedOnFinalizerThread;
        static std::atomic<int> s_FinalizedElsewhere;
        void Finalize() override
        {
            (Vu2Rid::IsFinalizerThread() ? s_FinalizedOnFinalizerThread : s_FinalizedElsewhere).fetch_add(1);
        }
    };
    std::atomic<int> Tracked::s_FinalizedOnFinalizerThread;
    std::atomic<int> Tracked::s_FinalizedElsewhere;

    // A node graph for the liveness walk; s_Root is a registered static.
    class Node : public System::Object
    {
        VU2RID_CLASS(Node, System::Object)
    public:
        Node* m_Next;
        Vu2Rid::ArrayOf<System::Object*> m_Children;
        static Node* s_Root;
    };
    Node* Node::s_Root;

    class Leaf : public System::Object
    {
        VU2RID_CLASS(Leaf, System::Object)
    public:
        int32_t m_Value;
    };

    // A struct holding a reference, embedded in a class: the class must be scanned.
    struct Handle
    {
        VU2RID_STRUCT(Handle);
        int32_t m_Tag;
        Leaf* m_Target;
    };
    class Holder : public System::Object
    {
        VU2RID_CLASS(Holder, System::Object)
    public:
        int32_t m_Count;
        Handle m_Handle;
    };

    // Misdeclared: a base never registered; a C++ member initialiser.
    class Unregistered : public System::Object
    {
        VU2RID_CLASS(Unregistered, System::Object)
    };
    class Orphan : public Unregistered
    {
        VU2RID_CLASS(Orphan, Unregistered)
    };
    class Initialised : public System::Object
    {
        VU2RID_CLASS(Initialised, System::Object)
    public:
        int32_t m_Value = 5;
    };
}

VU2RID_DESCRIBE(Shapes::Shape)
{
    VU2RID_FIELD(m_Sides);
    VU2RID_FIELD(m_Name);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Area);
    VU2RID_METHOD(Scaled);
}
VU2RID_DESCRIBE(Shapes::Rectangle)
{
    VU2RID_FIELD(m_Width);
    VU2RID_FIELD(m_Height);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Area);
}
VU2RID_DESCRIBE(Shapes::Square) {}
VU2RID_DESCRIBE(Shapes::Tracked)
{
    VU2RID_FIELD(m_Payload);
    VU2RID_VIRTUAL(Finalize);
}
VU2RID_DESCRIBE(Shapes::Node)
{
    VU2RID_FIELD(m_Next);
    VU2RID_FIELD(m_Children);
    VU2RID_STATIC_FIELD(s_Root);
}
VU2RID_DESCRIBE(Shapes::Leaf) { VU2RID_FIELD(m_Value); }
VU2RID_DESCRIBE(Shapes::Orphan) {}
VU2RID_DESCRIBE(Shapes::Handle)
{
    VU2RID_FIELD(m_Tag);
    VU2RID_FIELD(m_Target);
}
VU2RID_DESCRIBE(Shapes::Holder)
{
    VU2RID_FIELD(m_Count);
    VU2RID_FIELD(m_Handle);
}
VU2RID_DESCRIBE(Shapes::Initialised) { VU2RID_FIELD(m_Value); }

namespace
{
    void RegisterShapes()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Shapes.dll");
        Vu2Rid::RegisterClass<Shapes::Shape>(image, "Shapes", "Shape");
        Vu2Rid::RegisterClass<Shapes::Rectangle>(image, "Shapes", "Rectangle");
        Vu2Rid::RegisterClass<Shapes::Square>(image, "Shapes", "Square");
        Vu2Rid::RegisterClass<Shapes::Tracked>(image, "Shapes", "Tracked");
        Vu2Rid::RegisterClass<Shapes::Node>(image, "Shapes", "Node");
        Vu2Rid::RegisterClass<Shapes::Leaf>(image, "Shapes", "Leaf");
        Vu2Rid::RegisterValueType<Shapes::Handle>(image, "Shapes", "Handle");
        Vu2Rid::RegisterClass<Shapes::Holder>(image, "Shapes", "Holder");
    }

    // Tests that must collect or finalize: the ThreadSanitizer mode keeps collection off.
#define SKIP_UNLESS_COLLECTING()                                                          \
    if (Vu2Rid::RuntimeTestsUnsupported())                                                \
    GTEST_SKIP() << "collects: collection is off under ThreadSanitizer"

    class ManagedRuntime : public ManagedRuntimeTest::RuntimeWithImage<RegisterShapes>
    {
    protected:
        static Vu2RidClass* Class(const char* name)
        {
            return vu2rid_class_from_name(vu2rid_domain_assembly_open(vu2rid_domain_get(), "Shapes")
                                              ? vu2rid_assembly_get_image(vu2rid_domain_assembly_open(vu2rid_domain_get(), "Shapes"))
                                              : nullptr,
                                          "Shapes", name);
        }
        static float InvokeFloat(Vu2RidMethod* method, Vu2RidObject* target, void** args = nullptr)
        {
            Vu2RidException* exception = nullptr;
            Vu2RidObject* result = vu2rid_runtime_invoke(method, target, args, &exception);
            EXPECT_EQ(nullptr, exception);
            return result != nullptr ? *static_cast<float*>(vu2rid_object_unbox(result)) : -1.0f;
        }
    };
}

TEST_F(ManagedRuntime, ThreeLevelHierarchy_ObjectsMadeByTheRuntime_DispatchToTheMostDerivedOverride)
{
    Vu2RidClass* square = Class("Square");
    ASSERT_NE(nullptr, square);
    auto* object = static_cast<Shapes::Square*>(vu2rid_object_new(vu2rid_domain_get(), square));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(square, vu2rid_object_get_class(object));
    EXPECT_EQ(0, object->m_Sides) << "the constructor must not have run";

    vu2rid_runtime_object_init(object);
    EXPECT_EQ(4, object->m_Sides);

    // A C++ call through a base reference, an engine call through the base's
    // record and a call through the resolved virtual all reach Square::Area.
    Shapes::Shape* asShape = object;
    EXPECT_EQ(4.0f, asShape->Area());
    Vu2RidMethod* shapeArea = ManagedRuntimeTest::FindMethod(Class("Shape"), "Area");
    EXPECT_EQ(4.0f, InvokeFloat(shapeArea, object));
    float factor = 2.5f;
    void* args[] = {&factor};
    EXPECT_EQ(10.0f, InvokeFloat(ManagedRuntimeTest::FindMethod(Class("Shape"), "Scaled"), object, args));

    // Square registers no override, so the nearest registered one is Rectangle's.
    Vu2RidMethod* resolved = vu2rid_object_get_virtual_method(object, shapeArea);
    EXPECT_EQ(ManagedRuntimeTest::FindMethod(Class("Rectangle"), "Area"), resolved);
    EXPECT_EQ(4.0f, InvokeFloat(resolved, object));

    auto* rectangle = static_cast<Shapes::Rectangle*>(vu2rid_object_new(vu2rid_domain_get(), Class("Rectangle")));
    vu2rid_runtime_object_init(rectangle);
    EXPECT_EQ(6.0f, InvokeFloat(shapeArea, rectangle));
}

TEST_F(ManagedRuntime, Registration_FieldsFollowTheHeader_AndOverridesShareTheBaseSlot)
{
    Vu2RidField* sides = vu2rid_class_get_field_from_name(Class("Square"), "m_Sides");
    ASSERT_NE(nullptr, sides);
    EXPECT_EQ(16, vu2rid_field_get_offset(sides));
    EXPECT_EQ(Class("Shape"), vu2rid_field_get_parent(sides));
    EXPECT_EQ(kVu2RidTypeI4, vu2rid_type_get_type(vu2rid_field_get_type(sides)));
    EXPECT_EQ(kVu2RidTypeString, vu2rid_type_get_type(vu2rid_field_get_type(vu2rid_class_get_field_from_name(Class("Shape"), "m_Name"))));
    EXPECT_EQ(ManagedRuntimeTest::FindMethod(Class("Shape"), "Area")->slot, ManagedRuntimeTest::FindMethod(Class("Rectangle"), "Area")->slot);
    EXPECT_EQ(Class("Rectangle"), vu2rid_class_get_parent(Class("Square")));
    Vu2RidType* children = vu2rid_field_get_type(vu2rid_class_get_field_from_name(Class("Node"), "m_Children"));
    char* childrenName = vu2rid_type_get_name(children);
    EXPECT_STREQ("System.Object[]", childrenName);
    vu2rid_free(childrenName);
    EXPECT_EQ(vu2rid_class_from_name(vu2rid_get_corlib(), "System", "Object"), vu2rid_type_get_class_or_element_class(children));
    EXPECT_EQ(static_cast<int32_t>(sizeof(Shapes::Square)), vu2rid_class_instance_size(Class("Square")));
}

TEST_F(ManagedRuntime, Registration_MisdeclaredClasses_AreRefusedWithAMessage)
{
    LogCapture log;
    Vu2RidImage* image = Vu2Rid::RegisterImage("Shapes.dll");
    EXPECT_EQ(nullptr, Vu2Rid::RegisterClass<Shapes::Leaf>(image, "Shapes", "Leaf"));
    EXPECT_TRUE(log.Contains("registered twice"));
    EXPECT_EQ(nullptr, Vu2Rid::RegisterClass<Shapes::Orphan>(image, "Shapes", "Orphan"));
    EXPECT_TRUE(log.Contains("base class of script class 'Orphan' is not registered yet"));
    EXPECT_EQ(nullptr, Vu2Rid::RegisterClass<Shapes::Initialised>(image, "Shapes", "Initialised"));
    EXPECT_TRUE(log.Contains("'Initialised' has C++ member initialisers"));
}

TEST_F(ManagedRuntime, GCHandle_KeepsItsTargetAcrossAFullCollection)
{
    SKIP_UNLESS_COLLECTING();
    uint32_t handle = 0;
    {
        auto* leaf = static_cast<Shapes::Leaf*>(vu2rid_object_new(vu2rid_domain_get(), Class("Leaf")));
        leaf->m_Value = 1234;
        handle = vu2rid_gchandle_new(leaf, true);
    }
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 20000; ++j)
            vu2rid_object_new(vu2rid_domain_get(), Class("Leaf"));
        vu2rid_gc_collect(0);
    }
    auto* leaf = static_cast<Shapes::Leaf*>(vu2rid_gchandle_get_target(handle));
    ASSERT_NE(nullptr, leaf);
    EXPECT_EQ(1234, leaf->m_Value);
    EXPECT_EQ(Class("Leaf"), vu2rid_object_get_class(leaf));
    vu2rid_gchandle_free(handle);
    EXPECT_EQ(nullptr, vu2rid_gchandle_get_target(handle));
    vu2rid_gchandle_free(handle);   // a second free does nothing
    EXPECT_EQ(nullptr, vu2rid_gchandle_get_target(0));
}

TEST_F(ManagedRuntime, GCHandle_ReadOnOneThreadWhileAnotherFreesAndRenewsIt_GivesItsTargetOrNull)
{
    // A freed slot is the next one handed out, so the reader keeps reading
    // one slot that the main thread clears and fills (a data race under
    // ThreadSanitizer unless every slot access is atomic).
    Vu2RidObject* targets[2] = {vu2rid_object_new(vu2rid_domain_get(), Class("Leaf")),
                                vu2rid_object_new(vu2rid_domain_get(), Class("Leaf"))};
    const uint32_t handle = vu2rid_gchandle_new(targets[0], true);
    std::atomic<bool> stop{false};
    std::atomic<int> strays{0};
    std::thread reader([&] {
        Vu2RidThread* thread = vu2rid_thread_attach(vu2rid_domain_get());
        while (!stop.load())
        {
            Vu2RidObject* seen = vu2rid_gchandle_get_target(handle);
            if (seen != nullptr && seen != targets[0] && seen != targets[1])
                strays.fetch_add(1);
        }
        vu2rid_thread_detach(thread);
    });
    uint32_t renewed = handle;
    for (int i = 0; i < 20000 && renewed == handle; ++i)
    {
        vu2rid_gchandle_free(handle);
        renewed = vu2rid_gchandle_new(targets[i & 1], true);
    }
    stop.store(true);
    reader.join();
    EXPECT_EQ(handle, renewed) << "the freed handle is reused";
    EXPECT_EQ(0, strays.load());
    vu2rid_gchandle_free(renewed);
}

namespace
{
    // Kept out of line so no pointer to the objects stays in the test's frame.
    __attribute__((noinline)) void MakeTrackedObjectsAndFreeTheirHandles(Vu2RidClass* klass, int count)
    {
        std::vector<uint32_t> handles;
        for (int i = 0; i < count; ++i)
            handles.push_back(vu2rid_gchandle_new(vu2rid_object_new(vu2rid_domain_get(), klass), true));
        for (uint32_t handle : handles)
            vu2rid_gchandle_free(handle);
    }
}

TEST_F(ManagedRuntime, FreedHandles_LetMostObjectsGo_AndFinalizersRunOnTheFinalizerThread)
{
    SKIP_UNLESS_COLLECTING();
    const int count = 2000;
    int before = Shapes::Tracked::s_FinalizedOnFinalizerThread.load();
    MakeTrackedObjectsAndFreeTheirHandles(Class("Tracked"), count);
    for (int round = 0; round < 50 && Shapes::Tracked::s_FinalizedOnFinalizerThread.load() - before < count / 2; ++round)
    {
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
    }
    // The collector is conservative: most, not all, must go.
    EXPECT_GE(Shapes::Tracked::s_FinalizedOnFinalizerThread.load() - before, count / 2);
    EXPECT_EQ(0, Shapes::Tracked::s_FinalizedElsewhere.load());
}

namespace
{
    // Weak handles of objects nothing else refers to, made out of line for
    // the same reason.
    __attribute__((noinline)) std::vector<uint32_t> MakeWeaklyHeldObjects(Vu2RidClass* klass, int count)
    {
        std::vector<uint32_t> handles;
        for (int i = 0; i < count; ++i)
            handles.push_back(vu2rid_gchandle_new_weakref(vu2rid_object_new(vu2rid_domain_get(), klass), false));
        return handles;
    }
}

TEST_F(ManagedRuntime, WeakHandle_AnswersALiveTarget_AndNullOnceTheCollectorFreedIt)
{
    SKIP_UNLESS_COLLECTING();
    auto* kept = static_cast<Shapes::Leaf*>(vu2rid_object_new(vu2rid_domain_get(), Class("Leaf")));
    kept->m_Value = 77;
    const uint32_t strong = vu2rid_gchandle_new(kept, true);
    const uint32_t weak = vu2rid_gchandle_new_weakref(kept, false);
    ASSERT_NE(0u, weak);
    EXPECT_NE(strong, weak);
    const int count = 2000;
    const std::vector<uint32_t> forgotten = MakeWeaklyHeldObjects(Class("Leaf"), count);
    int cleared = 0;
    for (int round = 0; round < 50 && cleared < count / 2; ++round)
    {
        vu2rid_gc_collect(0);
        cleared = (int)std::count_if(forgotten.begin(), forgotten.end(), [](uint32_t h) { return vu2rid_gchandle_get_target(h) == nullptr; });
        EXPECT_EQ(kept, vu2rid_gchandle_get_target(weak)) << "a live target keeps answering";
    }
    // The collector is conservative: most, not all, must go.
    EXPECT_GE(cleared, count / 2);
    EXPECT_EQ(77, static_cast<Shapes::Leaf*>(vu2rid_gchandle_get_target(weak))->m_Value);

    // Freed, a weak handle answers null, and its slot may serve again.
    for (uint32_t handle : forgotten)
        vu2rid_gchandle_free(handle);
    vu2rid_gchandle_free(weak);
    EXPECT_EQ(nullptr, vu2rid_gchandle_get_target(weak));
    vu2rid_gchandle_free(weak);
    EXPECT_EQ(kept, vu2rid_gchandle_get_target(strong)) << "freeing the weak handle leaves the strong one";
    vu2rid_gchandle_free(strong);
}

TEST_F(ManagedRuntime, WeakHandle_IsNullWhenTheTargetsFinalizerRuns)
{
    SKIP_UNLESS_COLLECTING();
    const int before = Shapes::Tracked::s_FinalizedOnFinalizerThread.load();
    const std::vector<uint32_t> handles = MakeWeaklyHeldObjects(Class("Tracked"), 200);
    for (int round = 0; round < 50 && Shapes::Tracked::s_FinalizedOnFinalizerThread.load() - before < 100; ++round)
    {
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
    }
    EXPECT_GE(Shapes::Tracked::s_FinalizedOnFinalizerThread.load() - before, 100);
    const int cleared = (int)std::count_if(handles.begin(), handles.end(), [](uint32_t h) { return vu2rid_gchandle_get_target(h) == nullptr; });
    EXPECT_GE(cleared, 100) << "an object with a finalizer clears its weak handles when it is collected";
    for (uint32_t handle : handles)
        vu2rid_gchandle_free(handle);
}

namespace
{
    struct Found
    {
        std::vector<Vu2RidObject*> objects;
        int batches = 0;
        static void Receive(Vu2RidObject** objects, int count, void* user)
        {
            auto* found = static_cast<Found*>(user);
            found->objects.insert(found->objects.end(), objects, objects + count);
            ++found->batches;
        }
    };
}

TEST_F(ManagedRuntime, LivenessWalk_ReportsExactlyTheReachableObjectsOfTheFilterClass)
{
    Vu2RidDomain* domain = vu2rid_domain_get();
    auto* root = static_cast<Shapes::Node*>(vu2rid_object_new(domain, Class("Node")));
    auto* second = static_cast<Shapes::Node*>(vu2rid_object_new(domain, Class("Node")));
    root->m_Next = second;
    second->m_Next = root;   // a cycle
    root->m_Children = Vu2Rid::ArrayOf<System::Object*>::New(3);
    std::vector<Vu2RidObject*> reachableLeaves;
    for (int i = 0; i < 3; ++i)
    {
        root->m_Children[i] = vu2rid_object_new(domain, Class("Leaf"));
        reachableLeaves.push_back(root->m_Children[i]);
    }
    root->m_Children[2] = second;   // arrays may hold other classes too
    reachableLeaves.pop_back();
    auto* unreachable = vu2rid_object_new(domain, Class("Leaf"));
    uint32_t keep = vu2rid_gchandle_new(unreachable, true);

    Found found;
    Vu2RidLivenessState* state = vu2rid_zuvev_liveness_calculation_begin(Class("Leaf"), 1, Found::Receive, &found, nullptr, nullptr);
    vu2rid_zuvev_liveness_calculation_from_root(root, state);
    vu2rid_zuvev_liveness_calculation_end(state);
    std::sort(found.objects.begin(), found.objects.end());
    std::sort(reachableLeaves.begin(), reachableLeaves.end());
    EXPECT_EQ(reachableLeaves, found.objects);
    EXPECT_EQ(2, found.batches);

    // From the statics: s_Root reaches both nodes.
    Shapes::Node::s_Root = second;
    Found nodes;
    state = vu2rid_zuvev_liveness_calculation_begin(Class("Node"), 100, Found::Receive, &nodes, nullptr, nullptr);
    vu2rid_zuvev_liveness_calculation_from_statics(state);
    vu2rid_zuvev_liveness_calculation_end(state);
    EXPECT_EQ(2u, nodes.objects.size());
    Shapes::Node::s_Root = nullptr;
    vu2rid_gchandle_free(keep);
}

namespace
{
    __attribute__((noinline)) Shapes::Holder* MakeHolderOfALeaf(Vu2RidClass* holderClass, Vu2RidClass* leafClass)
    {
        auto* holder = static_cast<Shapes::Holder*>(vu2rid_object_new(vu2rid_domain_get(), holderClass));
        auto* leaf = static_cast<Shapes::Leaf*>(vu2rid_object_new(vu2rid_domain_get(), leafClass));
        leaf->m_Value = 4321;
        holder->m_Handle.m_Target = leaf;
        return holder;
    }
}

TEST_F(ManagedRuntime, ReferenceInsideAnEmbeddedStruct_KeepsItsTargetAndIsWalked)
{
    SKIP_UNLESS_COLLECTING();
    EXPECT_FALSE(Vu2Rid::IsPointerFree(Class("Holder")));
    EXPECT_FALSE(Vu2Rid::IsPointerFree(Class("Handle")));
    EXPECT_TRUE(Vu2Rid::IsPointerFree(Class("Leaf")));
    EXPECT_EQ(24, vu2rid_field_get_offset(vu2rid_class_get_field_from_name(Class("Handle"), "m_Target")));

    uint32_t handle = vu2rid_gchandle_new(MakeHolderOfALeaf(Class("Holder"), Class("Leaf")), true);
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 20000; ++j)
            vu2rid_object_new(vu2rid_domain_get(), Class("Leaf"));
        vu2rid_gc_collect(0);
    }
    auto* holder = static_cast<Shapes::Holder*>(vu2rid_gchandle_get_target(handle));
    EXPECT_EQ(4321, holder->m_Handle.m_Target->m_Value);
    EXPECT_EQ(Class("Leaf"), vu2rid_object_get_class(holder->m_Handle.m_Target));

    Found found;
    Vu2RidLivenessState* state = vu2rid_zuvev_liveness_calculation_begin(Class("Leaf"), 10, Found::Receive, &found, nullptr, nullptr);
    vu2rid_zuvev_liveness_calculation_from_root(holder, state);
    vu2rid_zuvev_liveness_calculation_end(state);
    ASSERT_EQ(1u, found.objects.size());
    EXPECT_EQ(holder->m_Handle.m_Target, found.objects[0]);
    vu2rid_gchandle_free(handle);
}

namespace
{
    // A node (32 bytes) whose last word holds an array of two (48 bytes)
    // whose last element is the only reference to a leaf.
    __attribute__((noinline)) Shapes::Node* MakeChainThroughLastWords(Vu2RidClass* nodeClass, Vu2RidClass* leafClass)
    {
        auto* node = static_cast<Shapes::Node*>(vu2rid_object_new(vu2rid_domain_get(), nodeClass));
        node->m_Children = Vu2Rid::ArrayOf<System::Object*>::New(2);
        auto* leaf = static_cast<Shapes::Leaf*>(vu2rid_object_new(vu2rid_domain_get(), leafClass));
        leaf->m_Value = 8765;
        node->m_Children[1] = leaf;
        return node;
    }

    // Whether the last full collection marked the object; conservative roots
    // can only add marks, so an unmarked object was not reached.
    bool Marked(void* object)
    {
        struct Query { void* object; int marked; } query{object, 0};
        GC_call_with_alloc_lock([](void* q) -> void* {
            auto* query = static_cast<Query*>(q);
            query->marked = GC_is_marked(query->object);
            return nullptr;
        }, &query);
        return query.marked != 0;
    }
}

// The collector does not scan the last word of its objects when it keeps
// interior pointers; objects whose size is a whole number of granules must
// still have every reference seen.
TEST_F(ManagedRuntime, ReferencesInTheLastWordOfAnObject_KeepTheirTargets)
{
    SKIP_UNLESS_COLLECTING();
    ASSERT_EQ(32, vu2rid_class_instance_size(Class("Node")));
    uint32_t handle = vu2rid_gchandle_new(MakeChainThroughLastWords(Class("Node"), Class("Leaf")), true);
    for (int i = 0; i < 2; ++i)
    {
        for (int j = 0; j < 20000; ++j)
        {
            vu2rid_object_new(vu2rid_domain_get(), Class("Leaf"));
            Vu2Rid::ArrayOf<System::Object*>::New(2);
        }
        vu2rid_gc_collect(0);
    }
    auto* node = static_cast<Shapes::Node*>(vu2rid_gchandle_get_target(handle));
    EXPECT_TRUE(Marked(node->m_Children.array));
    ASSERT_EQ(2u, node->m_Children.Length());
    EXPECT_TRUE(Marked(node->m_Children[1]));
    EXPECT_EQ(Class("Leaf"), vu2rid_object_get_class(node->m_Children[1]));
    EXPECT_EQ(8765, static_cast<Shapes::Leaf*>(node->m_Children[1])->m_Value);
    vu2rid_gchandle_free(handle);
}

TEST_F(ManagedRuntime, AttachedWorkerThread_AllocatesAndCollectsWhileTheMainThreadHoldsObjects)
{
    SKIP_UNLESS_COLLECTING();
    auto* held = static_cast<Shapes::Leaf*>(vu2rid_object_new(vu2rid_domain_get(), Class("Leaf")));
    held->m_Value = 77;
    std::thread worker([] {
        Vu2RidThread* thread = vu2rid_thread_attach(vu2rid_domain_get());
        EXPECT_EQ(thread, vu2rid_thread_current());
        for (int i = 0; i < 1000; ++i)
            vu2rid_object_new(vu2rid_domain_get(), Class("Leaf"));
        vu2rid_gc_collect(0);
        vu2rid_thread_detach(thread);
        EXPECT_EQ(nullptr, vu2rid_thread_current());
    });
    worker.join();
    EXPECT_EQ(77, held->m_Value);
    EXPECT_EQ(Class("Leaf"), vu2rid_object_get_class(held));
}

namespace
{
    // One thread's share of the test below: objects of both kinds and of many
    // sizes, each checked for zero when it arrives and then stamped; half are
    // dropped each round so the collector hands their memory out again.
    void AllocateStampAndCheck(int threadIndex, std::atomic<int>* failures)
    {
        bool attachedHere = vu2rid_thread_current() == nullptr;
        Vu2RidThread* thread = vu2rid_thread_attach(vu2rid_domain_get());
        const uintptr_t kept = 600;
        Vu2Rid::ArrayOf<System::Object*> held = Vu2Rid::ArrayOf<System::Object*>::New(kept);
        uint32_t handle = vu2rid_gchandle_new(held.array, true);
        auto stampOf = [threadIndex](uintptr_t i) { return static_cast<int32_t>(threadIndex * 1000000 + i + 1); };
        for (int round = 0; round < 4; ++round)
        {
            for (uintptr_t i = round % 2; i < kept; i += 2)
            {
                System::Object* object = nullptr;
                switch (i % 4)
                {
                    case 0:
                    {
                        auto* leaf = static_cast<Shapes::Leaf*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Shapes::Leaf>()));
                        failures->fetch_add(leaf->m_Value != 0);
                        leaf->m_Value = stampOf(i);
                        object = leaf;
                        break;
                    }
                    case 1:
                    {
                        auto* node = static_cast<Shapes::Node*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Shapes::Node>()));
                        failures->fetch_add(node->m_Next != nullptr || node->m_Children.array != nullptr);
                        node->m_Next = node;
                        object = node;
                        break;
                    }
                    default:
                    {
                        // Pointer-free arrays from 36 to about 300 bytes, so small and
                        // large size classes both serve.
                        Vu2Rid::ArrayOf<int32_t> numbers = Vu2Rid::ArrayOf<int32_t>::New(1 + i % 67);
                        for (uintptr_t k = 0; k < numbers.Length(); ++k)
                            failures->fetch_add(numbers[k] != 0);
                        for (uintptr_t k = 0; k < numbers.Length(); ++k)
                            numbers[k] = stampOf(i);
                        object = numbers.array;
                        break;
                    }
                }
                held[i] = object;
            }
            // Garbage that is not zero, for the next round to get back.
            for (int g = 0; g < 2000; ++g)
            {
                auto* leaf = static_cast<Shapes::Leaf*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Shapes::Leaf>()));
                leaf->m_Value = -1;
                Vu2Rid::ArrayOf<int32_t> numbers = Vu2Rid::ArrayOf<int32_t>::New(1 + g % 67);
                for (uintptr_t k = 0; k < numbers.Length(); ++k)
                    numbers[k] = -1;
            }
            vu2rid_gc_collect(0);
        }
        // Had two threads, or two allocations, got the same memory, a stamp would be wrong.
        for (uintptr_t i = 0; i < kept; ++i)
        {
            System::Object* object = held[i];
            switch (i % 4)
            {
                case 0: failures->fetch_add(static_cast<Shapes::Leaf*>(object)->m_Value != stampOf(i)); break;
                case 1: failures->fetch_add(static_cast<Shapes::Node*>(object)->m_Next != object); break;
                default:
                {
                    Vu2Rid::ArrayOf<int32_t> numbers;
                    numbers.array = static_cast<System::Array*>(object);
                    failures->fetch_add(numbers.Length() != 1 + i % 67);
                    for (uintptr_t k = 0; k < numbers.Length(); ++k)
                        failures->fetch_add(numbers[k] != stampOf(i));
                }
            }
        }
        vu2rid_gchandle_free(handle);
        if (attachedHere)
            vu2rid_thread_detach(thread);
    }
}

TEST_F(ManagedRuntime, ThreadAllocationCaches_HandOutZeroedDistinctObjects_AcrossCollectionsOnSeveralThreads)
{
    SKIP_UNLESS_COLLECTING();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back(AllocateStampAndCheck, t + 1, &failures);
    AllocateStampAndCheck(0, &failures);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
}

TEST_F(ManagedRuntime, PointerFreeGarbage_IsCollected_SoTheHeapDoesNotGrow)
{
    SKIP_UNLESS_COLLECTING();
    // 64 MB of pointer-free objects (Leaf: 32 bytes), all garbage at once.
    Vu2RidClass* leaf = Class("Leaf");
    vu2rid_object_new(vu2rid_domain_get(), leaf);
    size_t before = Vu2Rid::GetHeapBytes();
    for (int i = 0; i < 2000000; ++i)
        vu2rid_object_new(vu2rid_domain_get(), leaf);
    EXPECT_LT(Vu2Rid::GetHeapBytes(), before + (16u << 20));
}

TEST_F(ManagedRuntime, Finalizers_RunAfterCollectionsThatAllocationStarts)
{
    SKIP_UNLESS_COLLECTING();
    // No explicit collection: about 96 MB of scanned garbage makes the
    // collector run on its own, and its runs must wake the finalizer thread.
    int before = Shapes::Tracked::s_FinalizedOnFinalizerThread.load();
    for (int i = 0; i < 2000; ++i)
        vu2rid_object_new(vu2rid_domain_get(), Class("Tracked"));
    Vu2RidClass* node = Class("Node");
    for (int i = 0; i < 3000000; ++i)
        vu2rid_object_new(vu2rid_domain_get(), node);
    for (int i = 0; i < 200 && Shapes::Tracked::s_FinalizedOnFinalizerThread.load() - before < 1000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(Shapes::Tracked::s_FinalizedOnFinalizerThread.load() - before, 1000);
    EXPECT_EQ(0, Shapes::Tracked::s_FinalizedElsewhere.load());
}

TEST_F(ManagedRuntime, MetadataFile_NamesTheRegisteredClasses_AndAMismatchIsRefused)
{
    char folder[] = "/tmp/vu2ridmetaXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string path = std::string(folder) + "/global-metadata.dat";
    LogCapture log;
    EXPECT_FALSE(Vu2Rid::CheckMetadataFile(folder));
    EXPECT_TRUE(log.Contains("could not read its metadata file"));

    ASSERT_TRUE(Vu2Rid::WriteMetadataFile(path.c_str()));
    std::string text;
    {
        std::ifstream file(path);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(0u, text.find("vu2rid-metadata 1\nassembly mscorlib.dll\nclass System.Object\n"));
    EXPECT_NE(std::string::npos, text.find("assembly Shapes.dll\nclass Shapes.Shape\n"));
    EXPECT_TRUE(Vu2Rid::CheckMetadataFile(folder));

    // The data build shipped a class this runtime does not have.
    {
        std::ofstream file(path, std::ios::app);
        file << "class Shapes.Circle\n";
    }
    log.Clear();
    EXPECT_FALSE(Vu2Rid::CheckMetadataFile(folder));
    EXPECT_TRUE(log.Contains("does not match the compiled-in metadata"));
    EXPECT_TRUE(log.Contains("file has 'class Shapes.Circle', runtime has '(nothing)'"));
    unlink(path.c_str());
    rmdir(folder);
}
