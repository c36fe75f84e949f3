# How the tree's programs are linked, so that each carries only what it uses: the libraries'
# code optimised across their sources at the programs' link (their objects carry the compiler's
# intermediate code beside the machine code, which every other link of the tree and every
# installed library uses instead), every unused function and datum dropped, the C++ run time
# and the terminfo reader linked in, the run time's report of an uncaught exception replaced by
# one that needs no demangler, and the code that runs once (start-up, definitions, printing,
# messages) compiled for size while the code of a key step keeps the speed options.
#
# Only for a static build of the libraries with GCC: a sanitizer or fuzzing build keeps the
# defaults, and a shared build loads what it needs anyway.

set(tabrino_lean_programs OFF)
if(TABRINO_STATIC_CXX_RUNTIME AND NOT TABRINO_SANITIZE AND NOT TABRINO_FUZZ AND NOT BUILD_SHARED_LIBS
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(tabrino_lean_programs ON)
endif()

# What the libraries and the programs' own code compile with (tabrino_library adds it).
set(tabrino_lean_compile_options)
if(tabrino_lean_programs)
  find_library(TABRINO_TINFO_STATIC NAMES libtinfo.a)
  # Each function and datum in a section of its own, so that the linker can drop it.
  set(tabrino_lean_compile_options -ffunction-sections -fdata-sections -flto=auto -ffat-lto-objects)
  # The tests, benchmarks and tools link the machine code: a link across the whole engine for
  # every test binary would cost minutes for nothing.
  add_link_options($<$<NOT:$<BOOL:$<TARGET_PROPERTY:TABRINO_LEAN_PROGRAM>>>:-fno-lto>)
  add_library(tabrino_uncaught_exception_report OBJECT
              ${PROJECT_SOURCE_DIR}/platform/uncaught_exception_report.cpp)
endif()

# The sources run only once a session, once a form or once a field: compiled for size.
set(tabrino_cold_sources
    terminal/terminal_caps.cpp terminal/terminal_codes.cpp terminal/terminal_terminfo.cpp
    terminal/terminal_restore.cpp terminal/locale_charset.cpp terminal/printer_device.cpp
    terminal/terminal_machine.cpp terminal/key_decoder.cpp terminal/pointer_model.cpp
    terminal/terminal_input.cpp terminal/pc_keyboard.cpp terminal/terminal_glyphs.cpp
    terminal/attribute_change.cpp
    forms/definition.cpp forms/form_object.cpp forms/tables.cpp
    dates/dates.cpp text/fit.cpp text/number_text.cpp text/real_text.cpp
    console/windows.cpp
    app/command_line.cpp app/label_settings.cpp app/pictures.cpp app/printing.cpp app/tabrino.cpp
    examples/loan/loan_form.cpp)

# The folders added so far, from FOLDER down.
function(tabrino_added_folders folder out)
  set(found ${folder})
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    tabrino_added_folders(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# tabrino_compile_cold_sources_for_size(): once the folders of the programs are added.
function(tabrino_compile_cold_sources_for_size)
  if(NOT tabrino_lean_programs)
    return()
  endif()
  tabrino_added_folders(${PROJECT_SOURCE_DIR} folders)
  foreach(source ${tabrino_cold_sources})
    get_filename_component(folder ${PROJECT_SOURCE_DIR}/${source} DIRECTORY)
    if(folder IN_LIST folders)
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${source} DIRECTORY ${folder}
                                  PROPERTIES COMPILE_OPTIONS -Os)
    endif()
  endforeach()
endfunction()

# tabrino_lean_program(TARGET [LIBRARIES LIBRARY...]): links the program TARGET as said above;
# LIBRARIES are its own libraries outside tabrino_library.
function(tabrino_lean_program target)
  if(NOT tabrino_lean_programs)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 lean "" "" LIBRARIES)
  set_target_properties(${target} PROPERTIES TABRINO_LEAN_PROGRAM ON)
  foreach(compiled ${target} ${lean_LIBRARIES})
    target_compile_options(${compiled} PRIVATE ${tabrino_lean_compile_options})
  endforeach()
  target_link_options(${target} PRIVATE -flto=auto -static-libstdc++ -static-libgcc
    -Wl,--gc-sections
    -Wl,--defsym=_ZN9__gnu_cxx27__verbose_terminate_handlerEv=_ZN7tabrino2pc25Report_Uncaught_ExceptionEv)
  target_link_libraries(${target} PRIVATE tabrino_uncaught_exception_report)
  if(TABRINO_TINFO_STATIC)
    # After the terminal back end and before the shared library it names, so that the linker
    # takes this one.
    target_link_libraries(${target} PRIVATE Tabrino::terminal ${TABRINO_TINFO_STATIC})
  endif()
endfunction()

# tabrino_install_static_library(TARGET): what installing the static library TARGET puts in
# place keeps only the machine code (the intermediate code suits only this very compiler).
function(tabrino_install_static_library target)
  if(NOT tabrino_lean_programs OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} -R .gnu.lto_* -R .gnu.debuglto_*
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${target}>\"
    COMMAND_ERROR_IS_FATAL ANY)" COMPONENT development)
endfunction()
