# The shared enumerations, the data tables and their reader, and the localised-text helpers.
add_library(moorwake_game_data STATIC
  ${CMAKE_CURRENT_LIST_DIR}/boot/Enums.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boot/CSVReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boot/DataPool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boot/DataPoolValidate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/text/DataText.cpp)
moorwake_warnings(moorwake_game_data)
target_include_directories(moorwake_game_data PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_features(moorwake_game_data PUBLIC cxx_std_20)
target_link_libraries(moorwake_game_data PUBLIC moorwake_engine_text)
