# Physics on Bullet; Bullet's headers stay private to this target.
file(GLOB MOORWAKE_ENGINE_PHYSICS_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/physics/*.cpp)
add_library(moorwake_engine_physics STATIC ${MOORWAKE_ENGINE_PHYSICS_SOURCES})
moorwake_warnings(moorwake_engine_physics)
target_include_directories(moorwake_engine_physics PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(moorwake_engine_physics SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(moorwake_engine_physics PUBLIC moorwake_engine_core moorwake_engine_geometry
  PRIVATE ${BULLET_LIBRARIES})
