add_library(brevast_platform_core STATIC
  runtime_error.cpp
)
target_include_directories(brevast_platform_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
