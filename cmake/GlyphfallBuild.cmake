# Shared build helpers: warnings, sanitizers and the one-target-per-folder convention.

# Warnings are errors for the project's own code.
function(gf_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()

if(GLYPHFALL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Each library exposes only its own folder: its include root (in the build tree) holds one link to
# that folder, so `#include "storage/BteaFile.h"` compiles only where gf_storage is linked.
# gf_expose(TARGET LINK SOURCE_DIR): LINK is the path the includes use ("storage", "engine/core").
function(gf_expose target link src)
  # Grouped by the source area (engine, Classes, tests) so the paths read like the sources'.
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
  string(REGEX REPLACE "/.*" "" area ${rel})
  set(root ${CMAKE_BINARY_DIR}/include/${area}/${target})
  get_filename_component(parent ${root}/${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${src} ${root}/${link} SYMBOLIC)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The allowed includes, "folder: folder folder ...", one line per library; written to
# module_rules.txt at the end of the configure step for scripts/check_includes.py.
function(gf_rule folder)
  list(JOIN ARGN " " deps)
  set_property(GLOBAL APPEND PROPERTY GF_MODULE_RULES "${folder}: ${deps}")
endfunction()

# gf_engine_module(FOLDER [DEPS ...]): eng_FOLDER from every .cpp of engine/FOLDER. DEPS names
# engine folders (base, core, ...) or other targets (system libraries).
function(gf_engine_module m)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/${m}/*.cpp)
  add_library(eng_${m} STATIC ${srcs})
  gf_expose(eng_${m} engine/${m} ${PROJECT_SOURCE_DIR}/engine/${m})
  set(deps)
  set(folders)
  foreach(d ${ARG_DEPS})
    if(TARGET eng_${d})
      list(APPEND deps eng_${d})
      list(APPEND folders engine/${d})
    else()
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(eng_${m} PUBLIC ${deps})
  gf_warnings(eng_${m})
  gf_rule(engine/${m} ${folders})
endfunction()

# The fuzz build instruments every library for coverage, not only each fuzz target's own file, so
# that libFuzzer sees the parsers it drives. Only the fuzz targets link libFuzzer itself.
if(GLYPHFALL_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# gf_module(NAME DIR [DEPS ...]): a static library of every .cpp in DIR (not recursive).
# A folder without sources yet becomes an interface library, so dependents link either way.
# DEPS are game libraries (gf_storage, ...) or `engine`.
function(gf_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    gf_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  gf_expose(${name} ${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  set(folders)
  foreach(d ${ARG_DEPS})
    if(d STREQUAL "engine")
      list(APPEND folders engine)
    else()
      get_target_property(f ${d} GF_FOLDER)
      list(APPEND folders ${f})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES GF_FOLDER ${dir})
  gf_rule(${dir} ${folders})
endfunction()

# Writes the rules gathered by gf_rule; call once, after every library is declared.
function(gf_write_rules)
  get_property(rules GLOBAL PROPERTY GF_MODULE_RULES)
  list(JOIN rules "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/module_rules.txt "${text}\n")
endfunction()

# In a cross build, writes bin/NAME for every executable NAME: a script that runs it through
# CMAKE_CROSSCOMPILING_EMULATOR, with the script's own path as the program's argv[0]. Call once,
# after every target is declared.
function(gf_write_emulator_scripts)
  if(NOT CMAKE_CROSSCOMPILING)
    return()
  endif()
  set(emulator)
  foreach(a ${CMAKE_CROSSCOMPILING_EMULATOR})
    string(APPEND emulator "'${a}' ")
  endforeach()
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(subdirs DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(kind ${t} TYPE)
      if(kind STREQUAL "EXECUTABLE")
        file(GENERATE OUTPUT ${GLYPHFALL_BIN_DIR}/$<TARGET_FILE_NAME:${t}>
             CONTENT "#!/bin/sh\nexec ${emulator}-0 \"$0\" '$<TARGET_FILE:${t}>' \"$@\"\n"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                              WORLD_EXECUTE)
      endif()
    endforeach()
  endwhile()
endfunction()
