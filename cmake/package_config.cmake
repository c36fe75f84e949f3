# Read by cpack before it builds a package. With dpkg-shlibdeps at work the list of dependencies
# written at configure time would only repeat what it finds, so it is dropped;
# `cpack -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF` builds the package with that list alone.
if(CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  unset(CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
