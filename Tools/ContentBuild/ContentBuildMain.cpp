// Builds the game's data from its source description.
//
//   ContentBuild <description folder> <bundle>   writes <bundle>/Data
//   ContentBuild --fields <class>                 lists a class's stored fields
//
// Exit code 0 when everything was written; 1 otherwise, with the reason
// (the description file, the object path and the field) on stderr and
// nothing written.

#include <cstdio>
#include <string>

#include "Tools/ContentBuild/ContentBuild.h"

int main(int argc, char** argv)
{
    const bool fields = argc == 3 && std::string(argv[1]) == "--fields";
    if (argc != 3)
    {
        fprintf(stderr, "usage: ContentBuild <description folder> <bundle> | --fields <class>\n");
        return 1;
    }
    bool ok = false;
    {
        ContentBuild::ContentBuildSession session;
        // Made after the session, so it goes back to the engine's allocator
        // before the session shuts that down.
        std::string error;
        if (!session.Start(error))
            fprintf(stderr, "ContentBuild: %s\n", error.c_str());
        else if (fields)
        {
            const std::vector<std::string> lines = ContentBuild::DescribeClassFields(argv[2]);
            for (const std::string& line : lines)
                printf("%s\n", line.c_str());
            ok = !lines.empty();
            if (!ok)
                fprintf(stderr, "ContentBuild: %s is unknown or stores no fields\n", argv[2]);
        }
        else
        {
            ok = ContentBuild::BuildContent(argv[1], argv[2], error);
            if (ok)
                printf("ContentBuild: wrote %s/Data from %s\n", argv[2], argv[1]);
            else
                fprintf(stderr, "ContentBuild: %s\n", error.c_str());
        }
    }
    return ok ? 0 : 1;
}
