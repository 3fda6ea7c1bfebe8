# brevast_platform_core: the services outside the window system.
add_library(brevast_platform_core STATIC
  archive.cpp
  clock.cpp
  files.cpp
  gbk.cpp
  ini.cpp
  machine.cpp
  random.cpp
  runtime_error.cpp
  sound.cpp
  store.cpp
  store_convert.cpp
  store_image.cpp
  store_read.cpp
  store_schema.cpp
  store_strict.cpp
  store_write.cpp
  text.cpp
  zip_loader.cpp
)
target_include_directories(brevast_platform_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brevast_platform_core
  PUBLIC PkgConfig::SQLITE3
  PRIVATE ${CMAKE_DL_LIBS})
# Headers only: libzip and SDL2_mixer are loaded when first used
# (zip_loader.cpp, sound.cpp), so that the program starts without them.
foreach(library PkgConfig::LIBZIP PkgConfig::SDL2_MIXER)
  target_include_directories(brevast_platform_core PRIVATE
    $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(brevast_platform_core PRIVATE
    $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_OPTIONS>)
endforeach()
