// Sanitizer settings of the allocator tests: requests the system heap refuses
// answer null instead of stopping the process, and single requests above 16 MiB
// are refused, so the out-of-memory and retry paths can be exercised with small
// real sizes. (The tests that rely on this skip themselves without a sanitizer.)

extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=16";
}

extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=16";
}
