# Rendering: OpenGL ES 2.0 through EGL (headless) or SDL2 (desktop window), PNG and JPEG decoding,
# XML frame lists.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZOLT_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(ZOLT_GLES2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(ZOLT_SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(pugixml REQUIRED)
target_link_libraries(engine PUBLIC PkgConfig::ZOLT_EGL PkgConfig::ZOLT_GLES2 PkgConfig::ZOLT_SDL2
  PNG::PNG JPEG::JPEG pugixml::pugixml)
