# hall_host: the system's own code, one folder per subsystem.
set(HALL_HOST_DIRS
  startup script_host net script_delegates ui ui/input ui/lists ui/rich_text effects effects/jpeg effects/mesh_simplifier platform platform/android platform/ios platform/sdk pools
  games/fishing games/slots_tables games/monsters)
hall_library(hall_host SHARED_IN_SANITIZED_BUILDS DIRS ${HALL_HOST_DIRS})
target_link_libraries(hall_host PUBLIC
  hall_script_runtime hall_engine hall_device hall_mom
  OpenSSL::Crypto OpenSSL::SSL ZLIB::ZLIB CURL::libcurl PkgConfig::TINYXML2 PkgConfig::PCRE2 PkgConfig::PCRE2_16 Threads::Threads)
# The JPEG encoder's vector and scalar paths must round alike: no fused multiply-adds.
file(GLOB HALL_JPEG_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/effects/jpeg/*.cpp)
set_source_files_properties(${HALL_JPEG_SOURCES} PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
