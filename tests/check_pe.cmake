# SPDX-License-Identifier: MIT
# rod.exe, as it ships (PROGRAM), must be a 32-bit x86 console program
# that starts on a clean Windows from XP on: it may import only DLLs that
# every Windows has, and from them nothing that Windows XP lacks.  It
# carries no link time, has ASLR, DEP and Terminal Server awareness, and
# its unstripped build (UNSTRIPPED) the stack protector; its own objects
# are compiled with _FORTIFY_SOURCE (COMMANDS).
execute_process(COMMAND ${OBJDUMP} -f -p ${PROGRAM}
  OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${PROGRAM}")
endif()

foreach(want "file format pei-i386" "architecture: i386"
             "Subsystem[ \t]+00000003[ \t]+\\(Windows CUI\\)"
             "MajorSubsystemVersion[ \t]+[45]\n"
             "Time/Date[ \t]+Thu Jan  1 00:00:00 1970"
             "\n[ \t]+DYNAMIC_BASE\n" "\n[ \t]+NX_COMPAT\n"
             "\n[ \t]+TERMINAL_SERVICE_AWARE\n")
  if(NOT dump MATCHES "${want}")
    message(FATAL_ERROR "${PROGRAM}: no \"${want}\" in its headers")
  endif()
endforeach()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "${PROGRAM}: no import table found")
endif()
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: *" "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll MATCHES "^(kernel32|msvcrt|user32|advapi32|ntdll)\\.dll$")
    message(FATAL_ERROR "${PROGRAM} imports ${dll}, which a clean Windows lacks")
  endif()
  message(STATUS "imports ${dll}")
endforeach()

# Functions that came with Windows Vista or later, which the C++ runtime
# or a threads library may bring in (a thread model other than win32's
# brings GetTickCount64); a program importing one does not start on XP.
set(after_xp
  GetTickCount64 InitializeSRWLock AcquireSRWLockExclusive
  AcquireSRWLockShared ReleaseSRWLockExclusive ReleaseSRWLockShared
  TryAcquireSRWLockExclusive InitializeConditionVariable
  SleepConditionVariableCS SleepConditionVariableSRW WakeConditionVariable
  WakeAllConditionVariable InitOnceExecuteOnce InitOnceBeginInitialize
  InitOnceComplete FlsAlloc FlsFree FlsGetValue FlsSetValue
  GetCurrentProcessorNumber GetFileInformationByHandleEx
  SetFileInformationByHandle CreateSymbolicLinkA CreateSymbolicLinkW
  GetFinalPathNameByHandleA GetFinalPathNameByHandleW
  CompareStringEx LCMapStringEx GetLocaleInfoEx GetUserDefaultLocaleName
  LocaleNameToLCID LCIDToLocaleName GetSystemTimePreciseAsFileTime
  CreateEventExA CreateEventExW CreateMutexExA CreateMutexExW
  CreateSemaphoreExA CreateSemaphoreExW GetErrorMode
  RaiseFailFastException QueryFullProcessImageNameA QueryFullProcessImageNameW
  CancelIoEx GetQueuedCompletionStatusEx
  SetThreadpoolTimer CreateThreadpoolWork WaitOnAddress WakeByAddressSingle)
foreach(function IN LISTS after_xp)
  if(dump MATCHES "[ \t]${function}\n")
    message(FATAL_ERROR "${PROGRAM} imports ${function}, which Windows XP lacks")
  endif()
endforeach()

if(UNSTRIPPED)
  execute_process(COMMAND ${OBJDUMP} -t ${UNSTRIPPED} OUTPUT_VARIABLE symbols)
  foreach(symbol ___stack_chk_fail ___stack_chk_guard)
    if(NOT symbols MATCHES " ${symbol}\n")
      message(FATAL_ERROR "${UNSTRIPPED} has no ${symbol}: no stack protector")
    endif()
  endforeach()
endif()
if(COMMANDS)
  include(${CMAKE_CURRENT_LIST_DIR}/compiled_with.cmake)
  compiled_with("${COMMANDS}" "-D_FORTIFY_SOURCE=[23]" _FORTIFY_SOURCE)
endif()
