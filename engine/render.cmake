# The frame description (draw lists, layers, screen fitting, day and night, terrain meshes): plain values, no GL,
# so game code can build a frame without a context.
add_library(moorwake_render_frame STATIC
  ${CMAKE_CURRENT_LIST_DIR}/render/DayNight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/DrawList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/IslandLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/Layers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/ScreenFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/TerrainMesh.cpp)
target_include_directories(moorwake_render_frame PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(moorwake_render_frame PUBLIC moorwake_engine_geometry glm::glm)
moorwake_warnings(moorwake_render_frame)

# The MeshRenderer component, the walk from a World to draw items, the art and the island as mesh handles:
# still no GL.
if(TARGET moorwake_anim)
  add_library(moorwake_render_scene STATIC
    ${CMAKE_CURRENT_LIST_DIR}/render/ArtLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/IslandScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/MeshRenderer.cpp)
  target_include_directories(moorwake_render_scene PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(moorwake_render_scene PUBLIC moorwake_render_frame moorwake_anim moorwake_engine_core)
  moorwake_warnings(moorwake_render_scene)
endif()

# The GL ES 3 renderer itself: only the windowed client, its screenshot command and the image tests link it.
if(TARGET moorwake_platform AND TARGET moorwake_anim)
  add_library(moorwake_render STATIC
    ${CMAKE_CURRENT_LIST_DIR}/render/CameraPass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/FrameTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/GlContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/GpuMeshes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/MinimapGround.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/RenderGl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/RenderPass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/Renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/ShaderProgram.cpp)
  target_include_directories(moorwake_render PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(moorwake_render PUBLIC moorwake_render_scene moorwake_platform PRIVATE SDL2::SDL2)
  target_compile_definitions(moorwake_render PUBLIC
    MOORWAKE_SHADER_DIR="${CMAKE_CURRENT_LIST_DIR}/render/shaders")
  moorwake_warnings(moorwake_render)
endif()

# The GL entry points and the UI's drawing (quads, text textures, the painter of a UI tree): the window's
# UI pass. GL is loaded through SDL at run time, so nothing links a GL library.
if(TARGET SDL2::SDL2 AND TARGET SDL2_ttf::SDL2_ttf)
  add_library(moorwake_render_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/render/GlApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/TextCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/UiPainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/UiRenderer.cpp)
  target_include_directories(moorwake_render_ui PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(moorwake_render_ui
    PUBLIC moorwake_engine_core moorwake_platform_text
    PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf spdlog::spdlog)
  moorwake_warnings(moorwake_render_ui)
endif()
