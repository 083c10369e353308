# The engine's on-device storage: preference store and save store in one SQLite database.
add_library(moorwake_engine_storage STATIC
  ${CMAKE_CURRENT_LIST_DIR}/storage/DataDirectory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/DataDirectoryLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/PreferenceStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/SaveStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/SqliteStatement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/StorageDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/StorageTransaction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/UtcStamp.cpp)
target_include_directories(moorwake_engine_storage PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(moorwake_engine_storage
  PUBLIC nlohmann_json::nlohmann_json spdlog::spdlog
  PRIVATE SQLite::SQLite3)
moorwake_warnings(moorwake_engine_storage)
