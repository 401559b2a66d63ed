# The service host: start-up, channel server, dispatcher and handlers, and zephrakond itself.
file(GLOB host_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cc)
list(REMOVE_ITEM host_sources ${CMAKE_CURRENT_LIST_DIR}/main.cc)
add_library(zephrakon_service_host STATIC ${host_sources})
target_include_directories(zephrakon_service_host PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zephrakon_service_host PUBLIC zephrakon_projects zephrakon_jobs zephrakon_runtimes zephrakon_web zephrakon_backends zephrakon_database zephrakon_core)

add_executable(zephrakond ${CMAKE_CURRENT_LIST_DIR}/main.cc)
target_link_libraries(zephrakond PRIVATE zephrakon_service_host)
