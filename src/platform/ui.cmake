# brevast_platform: the windows on Qt 6 Widgets, built on the core services.
add_library(brevast_platform STATIC
  desktop_qt.cpp
  frame.cpp
  frame_hotkey.cpp
  layout.cpp
  modal_chain.cpp
  ui_chinese.cpp
  ui_picture_box.cpp
  ui_pictures.cpp
  ui_widgets.cpp
  window_build.cpp
  window_dispatch.cpp
  window_list.cpp
  window_modal.cpp
  window_props.cpp
  window_registry.cpp
  window_show.cpp
  window_system.cpp
  x11_display.cpp
)
target_include_directories(brevast_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brevast_platform
  PUBLIC brevast_platform_core
  PRIVATE Qt6::Widgets PkgConfig::XCB)
