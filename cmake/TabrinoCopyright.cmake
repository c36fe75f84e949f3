# The Debian packages' copyright file, in the machine-readable copyright format, made from
# LICENSE so that the two cannot disagree: the notice's year and holder go to the Copyright
# field, the licence's text (from "Permission") to the License field, each line indented by one
# blank and an empty line written as " .". It is installed for both packages, tabrino and
# tabrino-dev, where Debian looks for it (/usr/share/doc/PACKAGE/copyright).
set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
file(READ ${license_file} license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
set(copyright_holder "${CMAKE_MATCH_1}")
string(FIND "${license}" "Permission is hereby granted" text_start)
if(text_start EQUAL -1)
  message(FATAL_ERROR "LICENSE has no permission notice")
endif()
string(SUBSTRING "${license}" ${text_start} -1 license_text)
string(STRIP "${license_text}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
set(debian_copyright ${PROJECT_BINARY_DIR}/copyright)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian_copyright.in ${debian_copyright} @ONLY)
install(FILES ${debian_copyright} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tabrino
        COMPONENT program)
install(FILES ${debian_copyright} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tabrino-dev
        COMPONENT development)
