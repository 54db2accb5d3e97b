# Batched compiles (the test and fuzz trees). Much of a source's compile in
# those trees goes to the headers it shares with its neighbours and to the
# inline and template code it emits again for itself; compiled in batches of
# ENGINE_BATCH_SIZE sources (one translation unit that includes them,
# in path order), a full batch takes about half the processor time of its
# sources alone, and the debug tree's build about two thirds. The release
# tree compiles each source alone, as it ships.
#
#   engine_batch_target(TARGET)
#       batches the target's sources (engine_library and engine_test call it)
#   engine_write_batches()
#       writes the batches (called once, at the end of the top-level
#       CMakeLists.txt, when every target has all its sources)
#
# A source stays alone when it is not C++ in the checkout or carries compile
# settings of its own (COMPILE_OPTIONS, COMPILE_DEFINITIONS, COMPILE_FLAGS,
# INCLUDE_DIRECTORIES) or ENGINE_COMPILE_ALONE. A source with a
# using-directive or -declaration of the script side's namespace (ZuvevEngine)
# is the last of its batch.
#
# The sources of one batch share one scope: names a source keeps to itself (an
# anonymous namespace, a static function, a test fixture) must not repeat
# another source's of the same target. A repeat is a compile error naming both
# definitions (never a silent pick), in every tree that batches. The batch
# files include each source by its path below the checkout, so they are the
# same in every clone and ccache finds them from a fresh one.

option(ENGINE_BATCHED_BUILD "Compile the engine's libraries and tests in batches" OFF)
set(ENGINE_BATCH_SIZE 8 CACHE STRING "Sources per batch of a batched compile")

# gcc warns when a type of an included file (every source of a batch is one)
# derives from a type of an anonymous namespace, as a test's fixture does.
function(engine_batch_target target)
  if(ENGINE_BATCHED_BUILD)
    set_property(GLOBAL APPEND PROPERTY ENGINE_BATCHED_TARGETS ${target})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
  endif()
endfunction()

function(engine_write_batches)
  if(NOT ENGINE_BATCHED_BUILD)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY ENGINE_BATCHED_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(alone "")
    set(batched "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
        list(APPEND alone "${source}")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_checkout)
      set(own_settings FALSE)
      foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                       ENGINE_COMPILE_ALONE GENERATED)
        get_source_file_property(value "${source}" TARGET_DIRECTORY ${target} ${property})
        if(value)
          set(own_settings TRUE)
        endif()
      endforeach()
      if(NOT in_checkout OR own_settings)
        list(APPEND alone "${source}")
      else()
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        list(APPEND batched "${path}")
      endif()
    endforeach()
    list(LENGTH batched count)
    if(count LESS 2)
      continue()
    endif()
    list(SORT batched)
    list(REMOVE_DUPLICATES batched)
    set(batch_files "")
    set(content "")
    set(in_batch 0)
    set(index 0)
    list(APPEND batched "")  # ends the last batch
    foreach(path IN LISTS batched)
      set(closes FALSE)
      if(path)
        string(APPEND content "#include \"${path}\"\n")
        math(EXPR in_batch "${in_batch} + 1")
        # A using-directive or -declaration at file or namespace scope reaches the
        # sources after it and the headers they include. The script side's
        # namespace repeats the engine's class names (Object, Transform,
        # Texture): a source that brings in any of it ends its batch.
        file(STRINGS ${PROJECT_SOURCE_DIR}/${path} directives REGEX "^(    )?using (namespace )?ZuvevEngine[:;]")
        if(directives OR in_batch EQUAL ENGINE_BATCH_SIZE)
          set(closes TRUE)
        endif()
      elseif(in_batch GREATER 0)
        set(closes TRUE)
      endif()
      if(closes)
        set(file ${binary_dir}/${target}.batches/${index}.cpp)
        file(CONFIGURE OUTPUT ${file} CONTENT "// Sources of ${target} compiled as one (cmake/EngineBatchedBuild.cmake).\n${content}")
        list(APPEND batch_files ${file})
        set(content "")
        set(in_batch 0)
        math(EXPR index "${index} + 1")
      endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${alone} ${batch_files})
  endforeach()
endfunction()
