#include "EngineScriptingAPI/Diagnostics/StackTraceUtility.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "Platform/ManagedRuntime/Vu2RidChar.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

VU2RID_DESCRIBE(ZuvevEngine::StackTraceUtility)
{
    VU2RID_STATIC_FIELD(s_ProjectFolder);
    VU2RID_METHOD(SetProjectFolder).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(ExtractStackTrace).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(ExtractStringFromExceptionInternal).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(PostprocessStacktrace).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_PRIVATE_METHOD(ExtractFormattedStackTrace);
    VU2RID_PRIVATE_METHOD(IsSystemStacktraceType);
}

namespace ZuvevEngine
{
    System::String* StackTraceUtility::s_ProjectFolder;

    namespace
    {
        using StackTraceUtilityText = std::u16string;
        using View = std::u16string_view;

        // The fixed texts, chosen to match the runtime's frame text
        // ("  at NS.Type.Method (NS.ParamType)") and this class's own lines.
        constexpr View kParameterSeparator = u", ";
        constexpr View kLocationPrefix = u" (at ";
        constexpr View kLocationPrefixUntrimmed = u" (at";
        constexpr View kFramePrefix = u"at ";
        constexpr View kUnmanagedFrameMarker = u"at <unmanaged frame>";
        constexpr View kEditorBoundaryFrame = u"at ZuvevEditor.";
        constexpr View kGeneratedFrameMarkers[] = {u"<runtime invoke wrapper>", u"<delegate invoke wrapper>", u"<unknown method>"};
        constexpr View kOffsetOpener = u"[0x";
        constexpr View kUnknownFileSuffix = u"  in <unknown file>:0";
        constexpr View kRuntimeLocationInfix = u"  in ";
        // Frames of the class library and of the logging path itself: a log
        // entry shows where the script called them, not their insides.
        constexpr View kSystemFramePrefixes[] = {u"at System.", u"at ZuvevEngine.Debug.", u"at ZuvevEngine.Logger.",
                                                 u"at ZuvevEngine.DebugLogHandler.", u"at ZuvevEngine.StackTraceUtility."};
        // Types whose frames never show a location: the logging path again.
        constexpr View kLocationlessTypes[][2] = {
            {u"ZuvevEngine", u"Debug"}, {u"ZuvevEngine", u"Logger"}, {u"ZuvevEngine", u"DebugLogHandler"}, {u"ZuvevEngine", u"StackTraceUtility"}};
        constexpr View kRethrowTitle = u"Rethrow as ";

        View ViewOf(const System::String* text) { return text != nullptr ? text->View() : View(); }

        // The engine sets the folder once, but a thread that logs may clean a
        // stack text meanwhile: the pointer is published atomically.
        System::String* ProjectFolder() { return std::atomic_ref<System::String*>(StackTraceUtility::s_ProjectFolder).load(std::memory_order_acquire); }

        View Trimmed(View line)
        {
            size_t start = 0;
            size_t end = line.size();
            while (start < end && System::Char::IsWhiteSpace(line[start]))
                ++start;
            while (end > start && System::Char::IsWhiteSpace(line[end - 1]))
                --end;
            return line.substr(start, end - start);
        }

        bool StartsWith(View text, View prefix) { return text.substr(0, prefix.size()) == prefix; }

        bool IsSystemLine(View line)
        {
            for (View prefix : kSystemFramePrefixes)
                if (StartsWith(line, prefix))
                    return true;
            return false;
        }

        void RemoveAll(StackTraceUtilityText& line, View what)
        {
            if (what.empty())
                return;
            for (size_t at = line.find(what); at != StackTraceUtilityText::npos; at = line.find(what, at))
                line.erase(at, what.size());
        }

        void Append(System::Text::StringBuilder* text, View part) { text->Append(part.data(), static_cast<int32_t>(part.size())); }
    
        bool IsLocationless(View nameSpace, View typeName)
        {
            for (const auto& type : kLocationlessTypes)
                if (nameSpace == type[0] && typeName == type[1])
                    return true;
            return false;
        }

        // The calling thread's frames without the leading one of the named
        // method of this class: the engine's call of it pushes a frame, a
        // direct C++ call does not.
        System::Diagnostics::StackTrace* StackAbove(const char* ownMethod)
        {
            auto* trace = Vu2Rid::New<System::Diagnostics::StackTrace>();
            System::Diagnostics::StackFrame* first = trace->GetFrame(0);
            if (first == nullptr || first->GetMethod() == nullptr)
                return trace;
            Vu2RidMethod* method = first->GetMethod()->m_Method;
            if (vu2rid_method_get_class(method) != Vu2Rid::ClassOf<StackTraceUtility>() ||
                std::string_view(vu2rid_method_get_name(method)) != ownMethod)
                return trace;
            uintptr_t count = trace->m_Frames.Length();
            Vu2Rid::ArrayOf<System::Diagnostics::StackFrame*> frames = Vu2Rid::ArrayOf<System::Diagnostics::StackFrame*>::New(count - 1);
            for (uintptr_t i = 1; i < count; ++i)
                frames[i - 1] = trace->m_Frames[i];
            trace->m_Frames = frames;
            return trace;
        }
    }

    void StackTraceUtility::SetProjectFolder(System::String* folder)
    {
        std::atomic_ref<System::String*>(s_ProjectFolder).store(folder, std::memory_order_release);
    }

    System::String* StackTraceUtility::ExtractStackTrace() { return ExtractFormattedStackTrace(StackAbove("ExtractStackTrace")); }

    void StackTraceUtility::AppendFrameLine(System::Text::StringBuilder* text, System::String* nameSpace, System::String* typeName,
                                            System::Reflection::MethodBase* method, System::String* fileName, int32_t lineNumber)
    {
        if (!System::String::IsNullOrEmpty(nameSpace))
        {
            text->Append(nameSpace);
            text->Append(u'.');
        }
        text->Append(typeName);
        text->Append(u':');
        text->Append(method->get_Name());
        text->Append(u'(');
        Vu2Rid::ArrayOf<System::Reflection::ParameterInfo*> parameters = method->GetParameters();
        for (uintptr_t i = 0; i < parameters.Length(); ++i)
        {
            if (i != 0)
                Append(text, kParameterSeparator);
            text->Append(parameters[i]->get_ParameterType()->get_Name());
        }
        text->Append(u')');
        if (!System::String::IsNullOrEmpty(fileName) && !IsLocationless(ViewOf(nameSpace), ViewOf(typeName)))
        {
            View path = ViewOf(fileName);
            View folder = ViewOf(ProjectFolder());
            if (!folder.empty() && StartsWith(path, folder))
                path.remove_prefix(folder.size());
            Append(text, kLocationPrefix);
            Append(text, path);
            text->Append(u':');
            text->Append(lineNumber);
            text->Append(u')');
        }
        text->Append(u'\n');
    }

    System::String* StackTraceUtility::ExtractFormattedStackTrace(System::Diagnostics::StackTrace* trace)
    {
        System::Text::StringBuilder* text = System::Text::StringBuilder::New(255);
        for (int32_t i = 0; i < trace->get_FrameCount(); ++i)
        {
            System::Diagnostics::StackFrame* frame = trace->GetFrame(i);
            System::Reflection::MethodBase* method = frame != nullptr ? frame->GetMethod() : nullptr;
            if (method == nullptr)
                continue;
            System::Type* declaringType = method->get_DeclaringType();
            if (declaringType == nullptr)
                continue;
            AppendFrameLine(text, declaringType->get_Namespace(), declaringType->get_Name(), method, frame->GetFileName(),
                            frame->GetFileLineNumber());
        }
        return text->ToString();
    }

    System::String* StackTraceUtility::ExtractStringFromExceptionInternal(System::Object* exceptionObject, System::String*& message,
                                                                          System::String*& stackTrace)
    {
        if (exceptionObject == nullptr)
            Vu2Rid::RaiseException("System", "ArgumentException", "ExtractStringFromExceptionInternal called with null exception");
        auto* exception = Vu2Rid::As<System::Exception>(exceptionObject);
        if (exception == nullptr)
            Vu2Rid::RaiseException("System", "ArgumentException",
                                   "ExtractStringFromExceptionInternal called with an exception that was not of type System.Exception");

        System::String* ownStack = exception->get_StackTrace();
        System::Text::StringBuilder* text = System::Text::StringBuilder::New(ownStack != nullptr ? ownStack->m_Length * 2 : 512);
        StackTraceUtilityText trace;
        StackTraceUtilityText innermost;
        for (System::Exception* e = exception; e != nullptr; e = e->get_InnerException())
        {
            View eStack = ViewOf(e->get_StackTrace());
            if (trace.empty())
                trace = StackTraceUtilityText(eStack);
            else
                trace = StackTraceUtilityText(eStack) + u'\n' + trace;

            StackTraceUtilityText name(ViewOf(Vu2Rid::NewString(vu2rid_class_get_name(vu2rid_object_get_class(e)))));
            View reason = ViewOf(e->get_Message());
            if (!Trimmed(reason).empty())
                name.append(u": ").append(reason);
            innermost = name;
            if (e->get_InnerException() != nullptr)
                trace = StackTraceUtilityText(kRethrowTitle) + name + u'\n' + trace;
        }
        Append(text, trace);
        text->Append(u'\n');
        text->Append(ExtractFormattedStackTrace(StackAbove("ExtractStringFromExceptionInternal")));

        stackTrace = text->ToString();
        message = System::String::New(innermost);
        return stackTrace;
    }

    bool StackTraceUtility::IsSystemStacktraceType(System::String* line) { return IsSystemLine(ViewOf(line)); }

    System::String* StackTraceUtility::PostprocessStacktrace(System::String* input, bool strip)
    {
        if (input == nullptr)
            return System::String::get_Empty();
        std::vector<View> lines;
        View all = input->View();
        for (size_t start = 0;;)
        {
            size_t end = all.find(u'\n', start);
            lines.push_back(Trimmed(all.substr(start, end == View::npos ? View::npos : end - start)));
            if (end == View::npos)
                break;
            start = end + 1;
        }
        System::Text::StringBuilder* text = System::Text::StringBuilder::New(input->m_Length);
        const View folder = ViewOf(ProjectFolder());
        for (size_t i = 0; i < lines.size(); ++i)
        {
            View raw = lines[i];
            if (raw.empty() || StartsWith(raw, kUnmanagedFrameMarker))
                continue;
            if (strip && StartsWith(raw, kEditorBoundaryFrame))
                break;
            if (strip && i + 1 < lines.size() && IsSystemLine(raw))
            {
                if (IsSystemLine(lines[i + 1]))
                    continue;
                size_t location = raw.find(kLocationPrefixUntrimmed);
                if (location != View::npos)
                    raw = raw.substr(0, location);
            }
            bool generated = false;
            for (View marker : kGeneratedFrameMarkers)
                generated = generated || raw.find(marker) != View::npos;
            if (generated)
                continue;
            if (strip && raw.front() == u'[' && raw.back() == u']')
                continue;

            StackTraceUtilityText line(StartsWith(raw, kFramePrefix) ? raw.substr(kFramePrefix.size()) : raw);
            size_t opener = line.find(kOffsetOpener);
            if (opener != StackTraceUtilityText::npos)
            {
                size_t closer = line.find(u']', opener);
                if (closer != StackTraceUtilityText::npos && closer > opener)
                    line.erase(opener, closer - opener + 1);
            }
            RemoveAll(line, kUnknownFileSuffix);
            RemoveAll(line, folder);
            for (char16_t& c : line)
                if (c == u'\\')
                    c = u'/';
            size_t infix = line.rfind(kRuntimeLocationInfix);
            if (infix != StackTraceUtilityText::npos)
            {
                line.replace(infix, kRuntimeLocationInfix.size(), kLocationPrefix);
                line.push_back(u')');
            }
            Append(text, line);
            text->Append(u'\n');
        }
        return text->ToString();
    }
}
