# Engine services: libcurl (HTTP client), libmpg123 (MP3 decoding), SDL2 (audio output).
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZOLT_MEDIA_CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ZOLT_MEDIA_MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(ZOLT_MEDIA_SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(engine PUBLIC PkgConfig::ZOLT_MEDIA_CURL PkgConfig::ZOLT_MEDIA_MPG123
  PkgConfig::ZOLT_MEDIA_SDL2)
