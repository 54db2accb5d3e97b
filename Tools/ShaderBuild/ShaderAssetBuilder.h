#pragma once
// Builds shader assets from shader source the way the player reads them:
// each sub-program's code string moves out of the text into the sub-program
// blob (a GPU program blob of type 5 with the sub-program's keywords; the
// device reflects the rest), leaving "GpuProgramIndex n" in its place; the
// blob (a count, an offset and length per entry, the entries) is packed with
// LZ4 high compression. The source is parsed with the engine's parser first,
// so a text the player would refuse is refused here. Not linked into the player.
//
//   BuiltShaderSource built;
//   if (!BuildShaderSource(source, built)) ... built.error ...
//   ShaderAssetLayout layout(built, "Internal-ErrorShader");
//   writer.AddStoredLayout(layout, "Shader", 48, 17);  // layout lives until the write
//
// Threads: one build at a time (the parser keeps its state in globals).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class Shader;

struct BuiltShaderSource
{
    std::string name;                      // the name the text gives
    std::string text;                      // the source, its code strings replaced
    std::vector<uint8_t> blob;             // the sub-program blob, unpacked
    std::vector<uint8_t> compressedBlob;   // the same, LZ4HC
    std::string error;                     // why the build failed
};

// False, with built.error saying why, for a text that does not parse, a
// sub-program block that does not close, or a code string no sub-program owns.
bool BuildShaderSource(const std::string& source, BuiltShaderSource& built);
// The same for a file read through the file system.
bool BuildShaderFile(const std::string& path, BuiltShaderSource& built);

// The stored fields of a shader asset (class 48) in the order the player
// reads them; the asset's own write would store an empty blob.
struct ShaderAssetLayout
{
    ShaderAssetLayout(const BuiltShaderSource& built, const std::string& assetName);

    std::string m_Name;
    std::string m_Script;
    std::string m_PathName;
    uint32_t decompressedSize = 0;
    std::vector<uint8_t> m_SubProgramBlob;
    std::vector<PPtr<Shader> > m_Dependencies;
    bool m_ShaderIsBaked = true;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Script, "m_Script", 0x4000001);
        transfer.Align();
        transfer.Transfer(m_PathName, "m_PathName", 1);
        transfer.Align();
        transfer.Transfer(decompressedSize, "decompressedSize");
        transfer.Transfer(m_SubProgramBlob, "m_SubProgramBlob");
        transfer.Align();
        transfer.Transfer(m_Dependencies, "m_Dependencies");
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
        transfer.Align();
    }
};
