# Registrations that nothing calls by name. A program takes an object file out
# of a static library only when it needs one of its symbols, so a registration
# function that only a weak reference names is lost in every program that does
# not also call into its file: a module's RegisterModule_<Name> (and the statics
# its library registers), a class's RegisterClass_<Name>.
#
#   engine_link_whole(TARGET LIBRARY...)
#       links each library whole into the target: every object file is kept.
#   engine_module_library(NAME MODULE <Module> SOURCES ... [DEPS ...])
#       a feature module's library (it defines RegisterModule_<Module>); the
#       player links every module library whole and checks that each registered.
#   engine_keep_class_registrations(TARGET CLASS_TABLE_HEADER)
#       every program that links the target keeps the RegisterClass_<Name> of
#       each LINKED row of the class table, from whichever library defines it.
#
# The class libraries are not linked whole: they depend on each other in a
# cycle, which the link line repeats, and a library linked whole twice defines
# everything twice. Asking the linker for the registration symbols themselves
# keeps exactly the files that hold them, once.

function(engine_link_whole target)
  foreach(library IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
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

function(engine_keep_class_registrations target header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(READ ${header} text)
  string(REGEX MATCHALL "X\\([0-9]+, *[A-Za-z0-9_]+,[^)]*LINKED\\)" rows "${text}")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "X\\([0-9]+, *([A-Za-z0-9_]+),.*" "\\1" class "${row}")
    # The mangled name of the global function void RegisterClass_<class>().
    set(function "RegisterClass_${class}")
    string(LENGTH "${function}" length)
    target_link_options(${target} INTERFACE "LINKER:-u,_Z${length}${function}v")
  endforeach()
endfunction()
