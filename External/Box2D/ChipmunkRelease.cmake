# The 2D solver benchmarks' baseline: Chipmunk built from Debian's own source
# package with the release flags of its CMake file (-O3 -DNDEBUG -ffast-math),
# in place of Debian's binary library, which is built without NDEBUG (it keeps
# its assertions and prints its debug banner). Release trees only; the source
# comes through apt-get source (Tools/setup-machine --benchmark-baselines
# enables Debian's source index). Defines the target chipmunk_release.
include(ExternalProject)
set(chipmunk_root ${CMAKE_BINARY_DIR}/chipmunk-release)
set(chipmunk_install ${chipmunk_root}/install)
ExternalProject_Add(chipmunk_release_build
  PREFIX ${chipmunk_root}
  SOURCE_DIR ${chipmunk_root}/source
  DOWNLOAD_COMMAND ${CMAKE_CURRENT_LIST_DIR}/FetchChipmunkSource.sh ${chipmunk_root}/source
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
             -DCMAKE_INSTALL_PREFIX=${chipmunk_install} -DCMAKE_INSTALL_LIBDIR=lib
             -DBUILD_DEMOS=OFF -DBUILD_SHARED=OFF -DBUILD_STATIC=ON -DINSTALL_STATIC=ON
  BUILD_BYPRODUCTS ${chipmunk_install}/lib/libchipmunk.a
  UPDATE_COMMAND ""
)
file(MAKE_DIRECTORY ${chipmunk_install}/include)
add_library(chipmunk_release STATIC IMPORTED GLOBAL)
set_target_properties(chipmunk_release PROPERTIES
  IMPORTED_LOCATION ${chipmunk_install}/lib/libchipmunk.a
  INTERFACE_INCLUDE_DIRECTORIES ${chipmunk_install}/include
  INTERFACE_LINK_LIBRARIES m)
add_dependencies(chipmunk_release chipmunk_release_build)
