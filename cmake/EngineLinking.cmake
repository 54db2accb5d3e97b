# Registrations that nothing calls by name. A program takes an object file out
# of a static library only when it needs one of its symbols, so a registration
# function that only a weak reference names is lost in every program that does
# not also call into its file: a module's RegisterModule_<Name> (and the statics
# its library registers), a class's RegisterClass_<Name>, which the class table
# calls for the classes that loading alone makes.
#
#   engine_link_whole(TARGET LIBRARY...)
#       links each library whole into the target: every object file is kept.
#   engine_link_engine_assembly(TARGET...)
#       links the engine assembly "ZuvevEngine.dll" (EngineScriptingAPI) whole
#       into each target that exists: its classes register themselves at load.
#   engine_module_library(NAME MODULE <Module> SOURCES ... [DEPS ...])
#       a feature module's library (it defines RegisterModule_<Module>); the
#       player links every module library whole and checks that each registered.
#   engine_keep_class_registrations(LIBRARY)
#       every program that links the library keeps each RegisterClass_<Name>
#       the library defines (engine_library calls it for every library).
#
# A shared library (ENGINE_SHARED_LIBS) holds every object file of its area
# and runs each file's static initialisers when it loads, before main: there
# the whole form and the kept registrations change nothing, and the kept
# registrations are not asked for.
#
# The class libraries are not linked whole: a program would then carry every
# file of every library it links, needed or not. Asking the linker for the registration symbols that each
# library defines (listed from the built archive, so a class in a new file or
# made by a macro is found too) keeps exactly the files that hold them, once.

function(engine_link_whole target)
  foreach(library IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    # Another library the target links may link this one plainly (the
    # bindings link the 2D physics): the whole form wins.
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${library} WHOLE_ARCHIVE)
  endforeach()
endfunction()

function(engine_link_engine_assembly)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      engine_link_whole(${target} EngineScriptingAPI)
    endif()
  endforeach()
endfunction()

function(engine_module_library name)
  cmake_parse_arguments(ARG "" "MODULE" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_MODULE)
    message(FATAL_ERROR "engine_module_library(${name}): MODULE <Name> is required")
  endif()
  engine_library(${name} SOURCES ${ARG_SOURCES} DEPS Modules ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ENGINE_MODULE_LIBRARIES ${name})
  set_property(GLOBAL APPEND PROPERTY ENGINE_MODULE_NAMES ${ARG_MODULE})
endfunction()

function(engine_keep_class_registrations library)
  get_target_property(type ${library} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${library}.registrations)
  add_custom_command(TARGET ${library} POST_BUILD
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/ListClassRegistrations.sh $<TARGET_FILE:${library}> ${list}
    VERBATIM)
  target_link_options(${library} INTERFACE "@${list}")
endfunction()
