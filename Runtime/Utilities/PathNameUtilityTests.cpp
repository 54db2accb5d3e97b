#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
    struct PathCase
    {
        const char* input;
        const char* expected;
    };

    template<typename Function>
    void CheckTable(const char* name, Function function, std::initializer_list<PathCase> cases)
    {
        for (const PathCase& c : cases)
            EXPECT_EQ(c.expected, function(c.input)) << name << "(\"" << c.input << "\")";
    }
}

TEST(PathNameUtility, AppendPathName_Table)
{
    struct Case { const char* a; const char* b; const char* result; };
    const Case cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"}, {"a", "", "a"},
        {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"", "", ""}, {"/", "/", "/"}, {"a//", "//b", "a///b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, AppendPathName(c.a, c.b)) << c.a << " + " << c.b;

    EXPECT_EQ("a.txt", AppendPathNameExtension("a", "txt"));
    EXPECT_EQ("a", AppendPathNameExtension("a", ""));
}

TEST(PathNameUtility, Extensions_Table)
{
    CheckTable("GetPathNameExtension", GetPathNameExtension, {
        {"dir.d/file", ""}, {"file.tar.gz", "gz"}, {"file", ""}, {"file.", ""}, {".hidden", "hidden"},
        {"a/b.c", "c"}, {"", ""}, {"dir.d/", ""},
    });
    CheckTable("DeletePathNameExtension", DeletePathNameExtension, {
        {"dir.d/file", "dir.d/file"}, {"file.tar.gz", "file.tar"}, {"file", "file"}, {"a/b.c", "a/b"},
        {"file.", "file"}, {"", ""},
    });
}

TEST(PathNameUtility, Components_Table)
{
    CheckTable("GetLastPathNameComponent", GetLastPathNameComponent, {
        {"a/b/c", "c"}, {"a/b/", ""}, {"c", "c"}, {"/c", "c"}, {"", ""},
    });
    CheckTable("DeleteLastPathNameComponent", DeleteLastPathNameComponent, {
        {"a/b/c", "a/b"}, {"a/b/c/", "a/b"}, {"a//b", "a"}, {"/a", "/"}, {"a", ""}, {"", ""},
        {"/", ""}, {"//a", "/"}, {"a/b//", "a"}, {"/a/b", "/a"},
    });
    CheckTable("DeleteFirstPathNameComponent", DeleteFirstPathNameComponent, {
        {"a/b/c", "b/c"}, {"a", ""}, {"/a", "a"}, {"a/", ""}, {"", ""},
    });
    CheckTable("StandardizePathName", StandardizePathName, {
        {"/a/b", "a/b"}, {"/", "/"}, {"//a", "//a"}, {"a/b", "a/b"}, {"", ""}, {"/a", "a"},
    });
}

TEST(PathNameUtility, FindSeparatedPathComponents_SkipsEmpty)
{
    const char* text = "/a//bc/d/";
    EXPECT_EQ((std::vector<std::string>{"a", "bc", "d"}), FindSeparatedPathComponents(text, strlen(text), '/'));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), FindSeparatedPathComponents("a/b/c", 3, '/'));
    EXPECT_TRUE(FindSeparatedPathComponents("", 0, '/').empty());
}

TEST(PathNameUtility, SkipPathPrefix_Table)
{
    struct Case { const char* path; const char* prefix; bool onlyAtStart; const char* result; };
    const Case cases[] = {
        {"Assets//x/y", "Assets", true, "x/y"},
        {"my/Assets/x", "Assets", true, "my/Assets/x"},
        {"my/Assets/x", "Assets", false, "x"},
        {"x/y", "Assets", false, "x/y"},
        {"Assets", "Assets", true, ""},
        {"a/b/a/c", "a", false, "b/a/c"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.result, SkipPathPrefix(c.path, c.prefix, strlen(c.prefix), c.onlyAtStart)) << c.path;
}

TEST(PathNameUtility, ConvertSeparators_TurnsBackslashes)
{
    std::string path = "a\\b/c\\\\d";
    ConvertSeparatorsToZuvev(path);
    EXPECT_EQ("a/b/c//d", path);
}
