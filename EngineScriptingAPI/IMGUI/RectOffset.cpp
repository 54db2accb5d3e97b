#include "EngineScriptingAPI/IMGUI/RectOffset.h"

#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/ZuvevString.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::RectOffset)
{
    VU2RID_FIELD(m_NativePtr);
    VU2RID_FIELD(m_OwnerStyle);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(int32_t, int32_t, int32_t, int32_t)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(GUIStyle*, void*)>(&Self::Ctor)>();
    VU2RID_VIRTUAL(Finalize);
    VU2RID_VIRTUAL(ToString);
    VU2RID_METHOD(get_left);
    VU2RID_METHOD(set_left);
    VU2RID_METHOD(get_right);
    VU2RID_METHOD(set_right);
    VU2RID_METHOD(get_top);
    VU2RID_METHOD(set_top);
    VU2RID_METHOD(get_bottom);
    VU2RID_METHOD(set_bottom);
    VU2RID_METHOD(get_horizontal);
    VU2RID_METHOD(get_vertical);
}

namespace ZuvevEngine
{
    namespace
    {
        typedef ScriptingObjectWithIntPtrField<::RectOffset> RecordArgument;

        RecordArgument Argument(RectOffset* offset) { return RecordArgument(reinterpret_cast<ScriptingObjectPtr>(offset)); }

        auto CleanupCall() { return ZUVEV_INTERNAL_CALL(void (*)(RecordArgument), "ZuvevEngine.RectOffset::Cleanup()"); }
    }

    void RectOffset::Ctor()
    {
        ZUVEV_INTERNAL_CALL(void (*)(RecordArgument), "ZuvevEngine.RectOffset::Init()")(Argument(this));
        // Looked up here, so that the finalizer thread only reads the kept pointer.
        (void)CleanupCall();
    }

    void RectOffset::Ctor(int32_t left, int32_t right, int32_t top, int32_t bottom)
    {
        Ctor();
        set_left(left);
        set_right(right);
        set_top(top);
        set_bottom(bottom);
    }

    void RectOffset::Ctor(GUIStyle* owner, void* nativePtr)
    {
        m_OwnerStyle = owner;
        m_NativePtr = nativePtr;
    }

    void RectOffset::Finalize()
    {
        // A style's offset belongs to the style's record.
        if (m_OwnerStyle != nullptr)
        {
            System::Object::Finalize();
            return;
        }
        Detail::FinalizeAfterRelease(*this, [this] { CleanupCall()(Argument(this)); });
    }

    System::String* RectOffset::ToString()
    {
        return ZuvevString::Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", get_left(), get_right(), get_top(), get_bottom());
    }

#define ZUVEV_RECT_OFFSET_VALUE(name)                                                                                            \
    int32_t RectOffset::get_##name()                                                                                             \
    {                                                                                                                            \
        return ZUVEV_INTERNAL_CALL(int (*)(RecordArgument), "ZuvevEngine.RectOffset::get_" #name "()")(Argument(this));         \
    }                                                                                                                            \
    void RectOffset::set_##name(int32_t value)                                                                                   \
    {                                                                                                                            \
        ZUVEV_INTERNAL_CALL(void (*)(RecordArgument, int), "ZuvevEngine.RectOffset::set_" #name "(System.Int32)")(Argument(this), \
                                                                                                                   value);       \
    }
    ZUVEV_RECT_OFFSET_VALUE(left)
    ZUVEV_RECT_OFFSET_VALUE(right)
    ZUVEV_RECT_OFFSET_VALUE(top)
    ZUVEV_RECT_OFFSET_VALUE(bottom)
#undef ZUVEV_RECT_OFFSET_VALUE

    int32_t RectOffset::get_horizontal()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(RecordArgument), "ZuvevEngine.RectOffset::get_horizontal()")(Argument(this));
    }

    int32_t RectOffset::get_vertical()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(RecordArgument), "ZuvevEngine.RectOffset::get_vertical()")(Argument(this));
    }
}
