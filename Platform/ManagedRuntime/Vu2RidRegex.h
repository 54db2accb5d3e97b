#pragma once
// System.Text.RegularExpressions.Regex.Replace over PCRE2's 16-bit library,
// on the UTF-16 units of the text. Compiled patterns are cached (the 15
// most recent); a match gives up after a bounded amount of backtracking.
// The replacement knows $n, ${n} (an unmatched group is empty) and $$;
// any other '$' is literal. A bad pattern raises ArgumentException.

#include "Platform/ManagedRuntime/Vu2RidString.h"

namespace System::Text::RegularExpressions
{
    class Regex : public Object
    {
        VU2RID_CLASS(Regex, Object)
    public:
        // Raises InvalidOperationException when a match exceeds the limit.
        static String* Replace(String* input, String* pattern, String* replacement);
    };
}
