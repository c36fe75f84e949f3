# tabrino_library(NAME SOURCE...): the library tabrino_NAME (file libtabrino-NAME, alias and
# exported name Tabrino::NAME) whose public headers are NAME/include/tabrino/. Static unless
# BUILD_SHARED_LIBS is on; a shared one has a SONAME of the major version and exports only what
# its public headers declare (they push default visibility around their declarations; the rest
# is hidden). Whatever links one compiles as C++20 at least, as its headers need.
function(tabrino_library name)
  add_library(tabrino_${name} ${ARGN})
  add_library(Tabrino::${name} ALIAS tabrino_${name})
  set_target_properties(tabrino_${name} PROPERTIES
    OUTPUT_NAME tabrino-${name}
    EXPORT_NAME ${name}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  set_target_properties(tabrino_${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_features(tabrino_${name} PUBLIC cxx_std_20)
  target_compile_options(tabrino_${name} PRIVATE ${tabrino_lean_compile_options})
  target_include_directories(tabrino_${name} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  install(TARGETS tabrino_${name} EXPORT TabrinoTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
            NAMELINK_COMPONENT development)
  set_property(GLOBAL APPEND PROPERTY TABRINO_INSTALLED_LIBRARIES tabrino_${name})
  # Made here, where the library's imported dependencies are seen.
  tabrino_lean_objects(tabrino_${name})
  install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
endfunction()
