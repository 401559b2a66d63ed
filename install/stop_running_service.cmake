# Run by cmake --install before the programs are replaced: the installed zeph stops the installing
# user's service (the instance ZEPHRAKON_INSTANCE names), as an update does before it installs. A
# staged install (DESTDIR) replaces nothing that runs.
set(installed_zeph "${CMAKE_INSTALL_PREFIX}/lib/zephrakon/zeph")
set(ZEPHRAKON_STOPPED_SERVICE FALSE)
if("$ENV{DESTDIR}" STREQUAL "" AND EXISTS "${installed_zeph}" AND NOT IS_DIRECTORY "${installed_zeph}")
  # zeph status: 0 running, 3 not running; anything else (a program that no longer runs, say)
  # leaves nothing to stop.
  execute_process(COMMAND "${installed_zeph}" status RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
  if(status STREQUAL "0")
    message(STATUS "Stopping Zephrakon's service before its programs are replaced")
    execute_process(COMMAND "${installed_zeph}" service stop RESULT_VARIABLE stopped
      OUTPUT_VARIABLE stop_output ERROR_VARIABLE stop_output TIMEOUT 60)
    if(NOT stopped STREQUAL "0")
      string(STRIP "${stop_output}" stop_output)
      message(FATAL_ERROR "Zephrakon's service didn't stop, so its programs weren't replaced: ${stop_output}")
    endif()
    set(ZEPHRAKON_STOPPED_SERVICE TRUE)
  endif()
endif()
