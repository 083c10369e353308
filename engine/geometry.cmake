# Plain map geometry (height field, water, obstacles, triangle export); depends on glm only.
file(GLOB MOORWAKE_ENGINE_GEOMETRY_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/geometry/*.cpp)
add_library(moorwake_engine_geometry STATIC ${MOORWAKE_ENGINE_GEOMETRY_SOURCES})
moorwake_warnings(moorwake_engine_geometry)
target_include_directories(moorwake_engine_geometry PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(moorwake_engine_geometry PUBLIC glm::glm)
