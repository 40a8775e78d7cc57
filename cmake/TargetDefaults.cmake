# Compile settings shared by every target of the project.
function(vordane_target_defaults target)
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
  endif()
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
