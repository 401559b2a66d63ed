# The service host's suites: units of the start-up, dispatcher and connection loop, and end-to-end
# tests that start the real zephrakond.
zephrakon_test_suite(service_host . zephrakon_service_host)
foreach(kind e2e root)
  if(TARGET service_host_${kind}_tests)
    add_dependencies(service_host_${kind}_tests zephrakond)
    if(TARGET zeph)
      add_dependencies(service_host_${kind}_tests zeph)
    endif()
  endif()
endforeach()
