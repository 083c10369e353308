# The game: components of every subsystem and the scene builders. Sees engine/ and the service clients only.
file(GLOB_RECURSE MOORWAKE_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
get_target_property(MOORWAKE_GAME_DATA_SOURCES moorwake_game_data SOURCES)
list(REMOVE_ITEM MOORWAKE_GAME_SOURCES ${MOORWAKE_GAME_DATA_SOURCES})
get_target_property(MOORWAKE_GAME_MAP_SOURCES moorwake_game_map SOURCES)
list(REMOVE_ITEM MOORWAKE_GAME_SOURCES ${MOORWAKE_GAME_MAP_SOURCES})
list(FILTER MOORWAKE_GAME_SOURCES EXCLUDE REGEX "/game/view/")
add_library(moorwake_game STATIC ${MOORWAKE_GAME_SOURCES})
moorwake_warnings(moorwake_game)
target_include_directories(moorwake_game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(moorwake_game PUBLIC moorwake_game_data moorwake_game_map moorwake_engine_core moorwake_engine_audio moorwake_engine_storage
  moorwake_versionsvc moorwake_account_client moorwake_netsvc_client moorwake_netsvc_transport nlohmann_json::nlohmann_json spdlog::spdlog)
