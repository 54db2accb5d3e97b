// The source of the targets that build a tree's precompiled headers
// (EnginePrecompiledHeaders.cmake): the headers come in through the build's
// -include, and the test one is a program, as the test executables are.
int main()
{
    return 0;
}
