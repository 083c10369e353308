# Navigation: Recast builds meshes from the map's triangles, Detour answers path and surface queries.
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
file(GLOB MOORWAKE_ENGINE_NAV_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/nav/*.cpp)
add_library(moorwake_engine_nav STATIC ${MOORWAKE_ENGINE_NAV_SOURCES})
moorwake_warnings(moorwake_engine_nav)
target_include_directories(moorwake_engine_nav PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(moorwake_engine_nav SYSTEM PRIVATE ${RECAST_INCLUDE_DIR})
target_link_libraries(moorwake_engine_nav PUBLIC moorwake_engine_core moorwake_engine_geometry PRIVATE ${RECAST_LIBRARY} ${DETOUR_LIBRARY})
