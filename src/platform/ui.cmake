add_library(brevast_platform STATIC
  ui_placeholder.cpp
)
target_include_directories(brevast_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brevast_platform PUBLIC brevast_platform_core PRIVATE Qt6::Widgets)
