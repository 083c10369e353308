# Unicode text on ICU: decoding UTF-8, where lines may break, where characters as the reader sees them end.
file(GLOB MOORWAKE_ENGINE_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/text/*.cpp)
add_library(moorwake_engine_text STATIC ${MOORWAKE_ENGINE_TEXT_SOURCES})
moorwake_warnings(moorwake_engine_text)
target_include_directories(moorwake_engine_text PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(moorwake_engine_text PRIVATE ICU::uc ICU::data)
