# How the tree's programs are linked, so that each carries only what it uses: the libraries'
# code optimised across their sources at the programs' link (each library's sources compiled a
# second time into the compiler's intermediate code, for the programs alone: the libraries'
# archives, which the tests, the tools and an installed package link, stay plain machine code),
# every unused function and datum dropped, the loader's relocations packed (glibc 2.36 reads
# them, and a program needing them says so in its version needs), the C++ run time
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

set(tabrino_lean_compile_options)
if(tabrino_lean_programs)
  find_library(TABRINO_TINFO_STATIC NAMES libtinfo.a)
  # Each function and datum in a section of its own, so that the linker can drop it.
  set(tabrino_lean_compile_options -ffunction-sections -fdata-sections)
  add_library(tabrino_uncaught_exception_report OBJECT
              ${PROJECT_SOURCE_DIR}/platform/uncaught_exception_report.cpp)
endif()

# tabrino_lean_objects(TARGET): the sources of the library TARGET compiled as it compiles them,
# into intermediate code, as the object library TARGET_lean (built only for a lean program).
function(tabrino_lean_objects target)
  if(NOT tabrino_lean_programs OR TARGET ${target}_lean)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  list(TRANSFORM sources PREPEND ${folder}/ REGEX "^[^/]")
  add_library(${target}_lean OBJECT EXCLUDE_FROM_ALL ${sources})
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    set_property(TARGET ${target}_lean PROPERTY ${property} $<TARGET_PROPERTY:${target},${property}>)
  endforeach()
  target_link_libraries(${target}_lean PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  target_compile_options(${target}_lean PRIVATE -flto)
  target_compile_features(${target}_lean PRIVATE cxx_std_20)
  set_target_properties(${target}_lean PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                  VISIBILITY_INLINES_HIDDEN ON)
  # Generated sources (the app's pictures) come from their library's own folder.
  add_dependencies(${target}_lean ${target})
endfunction()

# The libraries TARGET links, itself and all below it, as real target names.
function(tabrino_linked_libraries target out)
  set(found)
  get_target_property(real ${target} ALIASED_TARGET)
  if(real)
    set(target ${real})
  endif()
  get_target_property(type ${target} TYPE)
  set(property LINK_LIBRARIES)
  if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "STATIC_LIBRARY")
    set(property INTERFACE_LINK_LIBRARIES)
  endif()
  get_target_property(linked ${target} ${property})
  if(type STREQUAL "STATIC_LIBRARY")
    get_target_property(private ${target} LINK_LIBRARIES)
    list(APPEND linked ${private})
  endif()
  foreach(item ${linked})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(TARGET ${item})
      tabrino_linked_libraries(${item} below)
      list(APPEND found ${below})
    endif()
  endforeach()
  list(APPEND found ${target})
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The sources run only once a session, once a form or once a field: compiled for size. Not
# among them: the key decoder, which a paste runs through for each of thousands of bytes, and
# the label printing with the fitting and number texts it runs for every line of 9,999 labels.
set(tabrino_cold_sources
    terminal/terminal_caps.cpp terminal/terminal_codes.cpp terminal/terminal_terminfo.cpp
    terminal/terminal_restore.cpp terminal/locale_charset.cpp terminal/printer_device.cpp
    terminal/terminal_machine.cpp terminal/pointer_model.cpp terminal/terminal_input.cpp
    terminal/pc_keyboard.cpp terminal/terminal_glyphs.cpp terminal/attribute_change.cpp
    forms/definition.cpp forms/form_object.cpp forms/tables.cpp
    dates/dates.cpp text/real_text.cpp
    console/windows.cpp
    app/command_line.cpp app/label_settings.cpp app/pictures.cpp app/tabrino.cpp
    form_tool/form_file.cpp form_tool/form_command.cpp form_tool/output.cpp
    form_tool/plain_mode.cpp form_tool/tool_form.cpp form_tool/field_binding.cpp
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
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${source}
        DIRECTORY ${folder} ${PROJECT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -Os)
    endif()
  endforeach()
endfunction()

# tabrino_lean_program(TARGET): links the program TARGET as said above, from the intermediate
# code of every library of ours it links.
function(tabrino_lean_program target)
  if(NOT tabrino_lean_programs)
    return()
  endif()
  tabrino_linked_libraries(${target} libraries)
  list(REMOVE_ITEM libraries ${target})
  foreach(library ${libraries})
    get_target_property(type ${library} TYPE)
    get_target_property(imported ${library} IMPORTED)
    get_target_property(folder ${library} SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${folder}" ours)
    if(type STREQUAL "STATIC_LIBRARY" AND NOT imported AND ours)
      tabrino_lean_objects(${library})
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${library}_lean>)
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE ${tabrino_lean_compile_options} -flto)
  target_link_options(${target} PRIVATE -flto=auto -static-libstdc++ -static-libgcc
    -Wl,--gc-sections -Wl,-z,pack-relative-relocs
    -Wl,--defsym=_ZN9__gnu_cxx27__verbose_terminate_handlerEv=_ZN7tabrino2pc25Report_Uncaught_ExceptionEv)
  target_link_libraries(${target} PRIVATE tabrino_uncaught_exception_report)
  if(TABRINO_TINFO_STATIC)
    # After the terminal back end and before the shared library it names, so that the linker
    # takes this one.
    target_link_libraries(${target} PRIVATE Tabrino::terminal ${TABRINO_TINFO_STATIC})
  endif()
endfunction()
