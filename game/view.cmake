# The game's view and hands: the match and the skin shop's previews as frame descriptions, the cameras, the
# scripted match scene, and the controls' commands. Links the GL-free frame description only, never GL.
if(TARGET moorwake_render_scene)
  file(GLOB MOORWAKE_GAME_VIEW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/view/*.cpp)
  add_library(moorwake_game_view STATIC ${MOORWAKE_GAME_VIEW_SOURCES})
  moorwake_warnings(moorwake_game_view)
  target_include_directories(moorwake_game_view PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(moorwake_game_view PUBLIC moorwake_game moorwake_render_scene)
  target_compile_definitions(moorwake_game_view PUBLIC MOORWAKE_MAP_FILE="${MOORWAKE_ASSET_DIR}/maps/moor_island.json")
endif()
