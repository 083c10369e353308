# The engine's audio: clips, sources, the listener and the null backend, free of SDL; and the SDL2_mixer
# device backend, which only the client links.
add_library(moorwake_engine_audio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/NullAudioBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/SpatialMix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/WavFile.cpp)
target_include_directories(moorwake_engine_audio PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(moorwake_engine_audio PUBLIC moorwake_engine_core)
moorwake_warnings(moorwake_engine_audio)

if(TARGET SDL2::SDL2)
  find_package(SDL2_mixer CONFIG REQUIRED)
  add_library(moorwake_audio_sdl STATIC ${CMAKE_CURRENT_LIST_DIR}/audio/sdl/SdlMixerBackend.cpp)
  target_include_directories(moorwake_audio_sdl PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(moorwake_audio_sdl
    PUBLIC moorwake_engine_audio
    PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer spdlog::spdlog)
  moorwake_warnings(moorwake_audio_sdl)
endif()
