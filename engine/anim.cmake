# Skeletons, clips, pose sampling and the model file reader: no GL, so headless code can ask where a bone is.
if(TARGET TinyGLTF::TinyGLTF)
  add_library(moorwake_anim STATIC
    ${CMAKE_CURRENT_LIST_DIR}/anim/AnimClip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/anim/AnimPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/anim/CharacterAnimator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/anim/ModelFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/anim/Skeleton.cpp)
  target_include_directories(moorwake_anim PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(moorwake_anim PUBLIC glm::glm PRIVATE TinyGLTF::TinyGLTF nlohmann_json::nlohmann_json)
  moorwake_warnings(moorwake_anim)
endif()
