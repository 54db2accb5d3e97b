# Included by the VirtualFileSystem area: the archive code decompresses blocks,
# its tests make LZMA fixtures, its benchmarks compare against LZ4 and the LZMA
# SDK directly.
target_link_libraries(VirtualFileSystem PUBLIC Compression)
if(TARGET VirtualFileSystemTests)
  target_link_libraries(VirtualFileSystemTests PRIVATE LZMASDK)
endif()
if(TARGET VirtualFileSystemBenchmarks)
  target_link_libraries(VirtualFileSystemBenchmarks PRIVATE LZMASDK lz4)
endif()

# The fuzz target of the archive header and directory reader: libFuzzer, clang only.
option(ENGINE_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(ENGINE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(ArchiveStorageHeaderFuzz ${CMAKE_CURRENT_LIST_DIR}/ArchiveStorageHeaderFuzz.cpp)
  target_compile_options(ArchiveStorageHeaderFuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(ArchiveStorageHeaderFuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(ArchiveStorageHeaderFuzz PRIVATE VirtualFileSystem Misc)
endif()
