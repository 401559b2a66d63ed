# The service host: the service record, connection loop and upkeep here, the dispatcher and handlers
# in requests/, the start-up and wiring in wiring/, and zephrakond itself.
file(GLOB host_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cc ${CMAKE_CURRENT_LIST_DIR}/requests/*.cc
     ${CMAKE_CURRENT_LIST_DIR}/wiring/*.cc)
list(REMOVE_ITEM host_sources ${CMAKE_CURRENT_LIST_DIR}/main.cc)
add_library(zephrakon_service_host STATIC ${host_sources})
target_include_directories(zephrakon_service_host PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zephrakon_service_host PUBLIC zephrakon_projects zephrakon_jobs zephrakon_backups zephrakon_runtimes zephrakon_web zephrakon_backends zephrakon_database zephrakon_core)

add_executable(zephrakond ${CMAKE_CURRENT_LIST_DIR}/main.cc)
target_link_libraries(zephrakond PRIVATE zephrakon_service_host)
