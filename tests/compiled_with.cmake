# SPDX-License-Identifier: MIT
# compiled_with(COMMANDS REGEX WHAT): every object of rod's own in CMake's
# compile commands (COMMANDS, compile_commands.json) was compiled with a
# flag matching REGEX.  A flag such as _FORTIFY_SOURCE leaves a trace in
# the program only where it changed a call, so the compile is what shows
# it.
function(compiled_with commands_file regex what)
  file(READ "${commands_file}" commands)
  string(JSON count LENGTH "${commands}")
  set(own 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON command GET "${commands}" ${i} command)
    if(command MATCHES " -o [^ ]*CMakeFiles/(rod|rodcore)\\.dir/")
      math(EXPR own "${own} + 1")
      if(NOT command MATCHES " ${regex} ")
        string(JSON file GET "${commands}" ${i} file)
        message(FATAL_ERROR "${file} is not compiled with ${what}")
      endif()
    endif()
  endforeach()
  if(own EQUAL 0)
    message(FATAL_ERROR "${commands_file} names no object of rod's")
  endif()
endfunction()
