# cmake -DCOMPILER=c++ -DINCLUDE=<engine/include> -DSOURCE=<OwnershipCases.cpp> -P CompileCheck.cmake
# Compiles each case of SOURCE alone: OK_ cases must compile, BAD_ cases must
# fail on a deleted conversion (not on anything else, such as a missing file).
cmake_minimum_required(VERSION 3.20)
set(ok_cases OK_HANDLES)
set(bad_cases BAD_NODE_FROM_TEMPORARY BAD_SCENE_FROM_TEMPORARY BAD_ACTION_FROM_TEMPORARY
  BAD_ASSIGNED_FROM_TEMPORARY BAD_PASSED_TO_A_CALL_THAT_DOES_NOT_KEEP)
set(faults "")
foreach(c IN LISTS ok_cases bad_cases)
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I${INCLUDE} -D${c}
    -x c++ ${SOURCE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(c IN_LIST ok_cases)
    if(NOT rc EQUAL 0)
      string(APPEND faults "${c}: should compile, but:\n${err}\n")
    endif()
  elseif(rc EQUAL 0)
    string(APPEND faults "${c}: compiled, though it takes a raw pointer from a temporary handle\n")
  elseif(NOT err MATCHES "deleted")
    string(APPEND faults "${c}: refused for another reason:\n${err}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
list(LENGTH bad_cases refused)
message(STATUS "the handle case compiles; ${refused} misuses are refused")
