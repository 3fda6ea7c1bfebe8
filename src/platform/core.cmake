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
  library_loader.cpp
  text.cpp
  zip_loader.cpp
)
target_include_directories(brevast_platform_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_CURRENT_BINARY_DIR}/generated)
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

# The name the loader knows a library found by pkg-config by (its SONAME),
# read from the library itself: distributions ship libzip and SDL2_mixer under
# different names, and the program must ask for the one it was built against.
function(brevast_soname variable prefix)
  list(GET ${prefix}_LIBRARIES 0 name)
  foreach(path IN LISTS ${prefix}_LINK_LIBRARIES)
    get_filename_component(file "${path}" NAME)
    if(file MATCHES "^lib${name}\\.so")
      set(found "${path}")
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "No shared library for ${name} among: ${${prefix}_LINK_LIBRARIES}")
  endif()
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${found}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed OR NOT dump MATCHES "\n[ \t]*SONAME[ \t]+([^\n]+)")
    message(FATAL_ERROR "Cannot read the SONAME of ${found} with objdump (\"${CMAKE_OBJDUMP}\")")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" soname)
  set(${variable} "${soname}" PARENT_SCOPE)
endfunction()
brevast_soname(BREVAST_ZIP_LIBRARY LIBZIP)
brevast_soname(BREVAST_MIXER_LIBRARY SDL2_MIXER)
message(STATUS "Loaded when first used: ${BREVAST_ZIP_LIBRARY}, ${BREVAST_MIXER_LIBRARY}")
configure_file(loaded_libraries.h.in generated/loaded_libraries.h @ONLY)
