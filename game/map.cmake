# The map asset reader, the island terrain generator and the map's colliders.
file(GLOB MOORWAKE_GAME_MAP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/map/*.cpp)
add_library(moorwake_game_map STATIC ${MOORWAKE_GAME_MAP_SOURCES})
moorwake_warnings(moorwake_game_map)
target_include_directories(moorwake_game_map PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(moorwake_game_map PUBLIC moorwake_engine_geometry moorwake_engine_physics moorwake_engine_nav
  nlohmann_json::nlohmann_json)
