# What cmake --install puts in place for programs built with the forms engine: the CMake
# package (find_package(Tabrino 0.2 CONFIG) gives Tabrino::forms and what it needs) and the
# pkg-config files tabrino-forms.pc (the engine on a terminal), tabrino-driver.pc (the test
# driver) and tabrino-virtual.pc (the in-memory back end it runs on). The libraries and headers
# install themselves (TabrinoLibrary.cmake).
include(CMakePackageConfigHelpers)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tabrino)
install(EXPORT TabrinoTargets NAMESPACE Tabrino:: DESTINATION ${package_dir}
        COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TabrinoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TabrinoConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TabrinoConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TabrinoConfig.cmake
              ${PROJECT_BINARY_DIR}/TabrinoConfigVersion.cmake
        DESTINATION ${package_dir} COMPONENT development)
# The prefix is found from where the file is, so that an install under any prefix or DESTDIR
# answers with its own paths.
file(RELATIVE_PATH pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
foreach(pc_name forms driver virtual)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tabrino-${pc_name}.pc.in
                 ${PROJECT_BINARY_DIR}/tabrino-${pc_name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/tabrino-${pc_name}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endforeach()
