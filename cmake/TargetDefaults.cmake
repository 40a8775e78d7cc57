# Compile settings shared by every target of the project; a test executable passes TESTS for the
# precompiled header with the test framework in it.
function(vordane_target_defaults target)
  set(kind LIBRARY)
  if(ARGC GREATER 1)
    set(kind ${ARGV1})
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VORDANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VORDANE_SANITIZE)
    # GCC's "undefined" group leaves out float-to-integer overflow, which is how frame counts and
    # sizes from outside go wrong; every finding stops the test that made it.
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow)
    target_compile_options(${target} PRIVATE ${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE ${sanitizers})
    if(kind STREQUAL "TESTS")
      # A test's own code runs little (the libraries it calls keep their optimisation); most of its
      # compile time is the optimiser working through expanded assertion macros.
      target_compile_options(${target} PRIVATE -O0)
    endif()
  endif()
  vordane_precompile(${target} ${kind})
endfunction()

# Standard headers nearly every source includes, parsed once per build instead of once per source.
# Only system headers go in, so a project header that forgets an include still fails to compile.
# One target of each kind owns the precompiled header and the rest reuse it (same flags, same file).
set(VORDANE_PCH_HEADERS <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <functional> <map>
    <memory> <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)
function(vordane_precompile target kind)
  if(NOT VORDANE_PCH)
    return()
  endif()
  # SDL's flags define _REENTRANT, and GCC refuses a precompiled header made without it.
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(options ${target} COMPILE_OPTIONS)
  if("${libs};${options}" MATCHES "VORDANE_SDL2|_REENTRANT")
    string(APPEND kind _SDL)
  endif()
  get_property(owner GLOBAL PROPERTY VORDANE_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    return()
  endif()
  set(headers ${VORDANE_PCH_HEADERS})
  if(kind MATCHES "^TESTS")
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  set_property(GLOBAL PROPERTY VORDANE_PCH_OWNER_${kind} ${target})
endfunction()

# Every source under the given folders (relative to the current list file).
function(vordane_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
