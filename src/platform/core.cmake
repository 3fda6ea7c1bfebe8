# brevast_platform_core: the services outside the window system.
add_library(brevast_platform_core STATIC
  archive.cpp
  clock.cpp
  files.cpp
  gbk.cpp
  ini.cpp
  random.cpp
  runtime_error.cpp
  sound.cpp
  store.cpp
  store_convert.cpp
  store_image.cpp
  store_read.cpp
  store_schema.cpp
  store_write.cpp
  text.cpp
)
target_include_directories(brevast_platform_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brevast_platform_core
  PUBLIC PkgConfig::SQLITE3
  PRIVATE PkgConfig::LIBZIP PkgConfig::SDL2_MIXER)
