# JUCE 7 from Debian, compiled once into one static library that every target links.
# The module targets are INTERFACE libraries whose sources would otherwise be
# compiled again into every target that links them.

find_package(JUCE 7.0.5 EXACT CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
# Debian strips JUCE's bundled codecs; these are the system libraries it needs instead.
pkg_check_modules(JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
  libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib freetype2 fontconfig alsa x11
  # the library's cover flow draws through OpenGL 1.x with GLU
  gl glu)

# Only the modules our sources use: each is one large source compiled again in
# every build tree (the audio utilities' widgets are used by none; OpenGL draws
# the library's cover flow).
add_library(vexel_juce STATIC)
target_link_libraries(vexel_juce
  PRIVATE
    juce::juce_core juce::juce_events juce::juce_data_structures
    juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra
    juce::juce_audio_basics juce::juce_audio_devices juce::juce_audio_formats
    juce::juce_audio_processors juce::juce_opengl
  PUBLIC
    PkgConfig::JUCE_SYSTEM_LIBS Threads::Threads ${CMAKE_DL_LIBS})

set(VEXEL_JUCE_DEFINITIONS
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_STANDALONE_APPLICATION=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_XRANDR=1
  JUCE_USE_XINERAMA=1
  JUCE_USE_XSHM=1
  JUCE_USE_XCURSOR=1
  JUCE_PLUGINHOST_VST3=0
  JUCE_PLUGINHOST_LADSPA=0
  JUCE_PLUGINHOST_LV2=0
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_INCLUDE_FLAC_CODE=0
  JUCE_INCLUDE_OGGVORBIS_CODE=0
  JUCE_USE_FLAC=1
  JUCE_USE_OGGVORBIS=1
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

find_package(Threads REQUIRED)
target_compile_definitions(vexel_juce
  PUBLIC ${VEXEL_JUCE_DEFINITIONS}
  INTERFACE $<TARGET_PROPERTY:vexel_juce,COMPILE_DEFINITIONS>)
target_include_directories(vexel_juce
  INTERFACE $<TARGET_PROPERTY:vexel_juce,INCLUDE_DIRECTORIES>)
# JUCE's own warnings are not ours to fix.
target_compile_options(vexel_juce PRIVATE -w)
set_target_properties(vexel_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
