# The real window: SDL2 video and input, and fonts. GL is loaded through SDL at run
# time, so nothing links a GL library; only the GLES3 headers are used for types and constants.
# Programs that open a window add this source: it keeps the GL driver loaded so the leak checker can name
# (and set aside) the driver's own allocations.
set(MOORWAKE_GL_DRIVER_LEAKS ${CMAKE_CURRENT_LIST_DIR}/platform/GlDriverLeaks.cpp CACHE INTERNAL "")
if(TARGET SDL2::SDL2 AND TARGET SDL2_ttf::SDL2_ttf)
  # Fonts and the measuring of text: SDL_ttf, no GL.
  add_library(moorwake_platform_text STATIC
    ${CMAKE_CURRENT_LIST_DIR}/platform/FontScript.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/FontSet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/TextMeasure.cpp)
  target_include_directories(moorwake_platform_text PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(moorwake_platform_text
    PUBLIC moorwake_engine_core
    PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf spdlog::spdlog PkgConfig::FONTCONFIG)
  moorwake_warnings(moorwake_platform_text)
  # The window and its input; its UI is drawn by engine/render's UI drawing.
  add_library(moorwake_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/platform/SdlInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/Window.cpp)
  target_include_directories(moorwake_platform PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(moorwake_platform
    PUBLIC moorwake_engine_core moorwake_platform_text moorwake_render_ui
    PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf spdlog::spdlog)
  moorwake_warnings(moorwake_platform)
else()
  message(STATUS "SDL2 or SDL2_ttf missing: the client builds without its window")
endif()
