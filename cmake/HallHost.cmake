# hall_host: the system's own code, one folder per subsystem.
set(HALL_HOST_DIRS
  startup script_host net script_delegates ui effects platform pools
  games/fishing games/slots_tables games/monsters)
hall_collect_sources(HALL_HOST_SOURCES ${HALL_HOST_DIRS})
if(NOT HALL_HOST_SOURCES)
  set(HALL_HOST_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
endif()
add_library(hall_host STATIC ${HALL_HOST_SOURCES})
hall_warnings(hall_host)
target_include_directories(hall_host PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(hall_host PUBLIC
  hall_script_runtime hall_engine hall_device hall_mom
  OpenSSL::Crypto OpenSSL::SSL ZLIB::ZLIB CURL::libcurl PkgConfig::TINYXML2 PkgConfig::PCRE2 Threads::Threads)
