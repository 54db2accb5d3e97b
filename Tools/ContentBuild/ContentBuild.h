#pragma once
// The game's content build: reads the JSON source description (Content/, see
// Content/README.md), makes the engine and script objects it describes, sets
// their fields by stored field name and writes the player's data: the four
// serialized files "globalgamemanagers", "globalgamemanagers.assets",
// "level0" and "sharedassets0.assets" (version 15, little-endian, with type
// trees), archived as "data.rodov3i" (LZ4 blocks), and the script metadata
// "Managed/global-metadata.dat", under the bundle's "Data".
//
// 2D textures are decoded from the description's PNG files by the player's
// own loader. Everything is checked before anything is written: on an error
// nothing is written and the error names the description file, the object
// path and the field. The output depends on the description alone (no time, no addresses;
// free orders are sorted), so two builds give the same bytes.
//
// Needs the process set up as the player is (ContentBuildSession): the
// player's stand-ins registered, the classes initialized, the scripting
// runtime started on the player's script images with a script manager in
// its slot. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MonoManager;

namespace ContentBuild
{
    struct BuiltFile
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };

    // The description's files by name relative to its folder ("content.json"
    // first of all): the JSON texts and the textures' PNG bytes.
    typedef std::map<std::string, std::string> Sources;

    // Reads "content.json" of the folder, every file it names and the PNG
    // file of every texture asset. False with error set; a PNG file that is
    // missing or outside the folder is left out, for the build to name.
    bool ReadSources(const std::string& folder, Sources& sources, std::string& error);

    // Builds the four serialized files, in that order, into memory. False with
    // error ("<file>: <object path>: <field>: <what>") when the description is
    // not valid; files is then empty.
    bool BuildFiles(const Sources& sources, std::vector<BuiltFile>& files, std::string& error);

    // Writes the archive of the files and the script metadata under bundle + "/Data".
    bool WriteBundle(const std::string& bundle, const std::vector<BuiltFile>& files, std::string& error);

    // The whole build: the description in folder into bundle; nothing is written on an error.
    bool BuildContent(const std::string& folder, const std::string& bundle, std::string& error);

    class Builder;

    // A build whose objects are kept: WriteFiles writes the same four files
    // again from the objects already made (what the data writer alone costs).
    class MadeContent
    {
    public:
        MadeContent();
        ~MadeContent();
        MadeContent(const MadeContent&) = delete;
        MadeContent& operator=(const MadeContent&) = delete;
        // Reads, checks and makes the objects and writes the files once.
        bool Build(const Sources& sources, std::vector<BuiltFile>& files, std::string& error);
        bool WriteFiles(std::vector<BuiltFile>& files, std::string& error);

    private:
        std::unique_ptr<Builder> m_Builder;
    };

    // The process set up as the player is; false from Start when the runtime did not start.
    class ContentBuildSession
    {
    public:
        ContentBuildSession() = default;
        ~ContentBuildSession();
        ContentBuildSession(const ContentBuildSession&) = delete;
        ContentBuildSession& operator=(const ContentBuildSession&) = delete;
        bool Start(std::string& error);

    private:
        bool m_Runtime = false;
        bool m_Scripting = false;
        MonoManager* m_Scripts = nullptr;
    };

    // The stored fields of a class (engine or script) as "path: type" lines; empty for an unknown class.
    std::vector<std::string> DescribeClassFields(const std::string& className);
}
