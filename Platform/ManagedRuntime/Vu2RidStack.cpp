// The non-generic stack and the stacks' error.

#include "Platform/ManagedRuntime/Vu2RidStack.h"

namespace Vu2Rid
{
    void RaiseStackEmpty() { RaiseException("System", "InvalidOperationException", "Stack empty."); }
}

namespace System::Collections
{
    Stack* Stack::New() { return static_cast<Stack*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Stack>())); }
}

VU2RID_DESCRIBE(System::Collections::Stack) {}
