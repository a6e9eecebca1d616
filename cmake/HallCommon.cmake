# Shared build rules: warnings, sanitizers, ccache and the source-globbing helpers.

find_program(HALL_CCACHE ccache)
if(HALL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${HALL_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${HALL_CCACHE})
endif()

if(HALL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
  # Line tables are all a sanitizer report needs; full debug info, linked into every test
  # program, made a tree of several gigabytes and slowed each link.
  add_compile_options(-g1)
endif()

if(HALL_TSAN)
  # g++ warns that the asio headers' fences are not modelled; the reports stay sound without.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g1 -Wno-tsan)
  add_link_options(-fsanitize=thread)
endif()

# Warnings apply to our own targets only, never to third-party code.
# g++ 12's flow-based diagnostics misfire on inlined standard containers at -O2 and above
# (array-bounds, stringop-overflow, restrict); they stay warnings there, errors elsewhere.
function(hall_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-error=array-bounds -Wno-error=stringop-overflow -Wno-error=restrict>)
  endif()
endfunction()

# Collect the C++ sources of the given directories (non-recursive).
function(hall_collect_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Sanitized test builds link our libraries as shared objects (see hall_library).
if((HALL_SANITIZE OR HALL_TSAN) AND NOT HALL_FUZZ)
  set(HALL_SHARED_LIBS ON)
else()
  set(HALL_SHARED_LIBS OFF)
endif()

# A static library of our own from the sources of DIRS (default: the current folder) and any
# extra SOURCES; an empty placeholder keeps a folder without sources yet buildable.
# SHARED_IN_SANITIZED_BUILDS: shared under the sanitizers, where a static copy in every test
# program (the network transport alone is 200 MB instrumented) filled the disk and slowed links.
function(hall_library name)
  cmake_parse_arguments(L "SHARED_IN_SANITIZED_BUILDS" "" "DIRS;SOURCES" ${ARGN})
  if(NOT L_DIRS)
    set(L_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  hall_collect_sources(srcs ${L_DIRS})
  if(NOT srcs AND NOT L_SOURCES)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(kind STATIC)
  if(L_SHARED_IN_SANITIZED_BUILDS AND HALL_SHARED_LIBS)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${srcs} ${L_SOURCES})
  hall_warnings(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# One test executable per folder of tests/, every TEST a separate ctest entry.
function(hall_test_dir name)
  cmake_parse_arguments(T "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs AND NOT T_SOURCES)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${srcs} ${T_SOURCES})
  hall_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    HALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" HALL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
