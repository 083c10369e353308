# Engine core: objects, components, scenes, routines, events, time, random; and the headless UI state.
file(GLOB MOORWAKE_ENGINE_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/input/*.cpp)
add_library(moorwake_engine_core STATIC ${MOORWAKE_ENGINE_CORE_SOURCES})
moorwake_warnings(moorwake_engine_core)
target_include_directories(moorwake_engine_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(moorwake_engine_core PUBLIC moorwake_engine_text spdlog::spdlog glm::glm Threads::Threads)
target_include_directories(moorwake_engine_core PRIVATE ${TWEENY_INCLUDE_DIR})
