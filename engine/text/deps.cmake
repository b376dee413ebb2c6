# Text: FreeType rasterises and measures; the fonts are DejaVu Sans with WenQuanYi Micro Hei
# as the fallback for glyphs DejaVu lacks (CJK).
find_package(Freetype REQUIRED)
target_link_libraries(engine PUBLIC Freetype::Freetype)
find_file(ZOLT_FONT_DEFAULT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
find_file(ZOLT_FONT_FALLBACK wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy NO_DEFAULT_PATH)
if(NOT ZOLT_FONT_DEFAULT OR NOT ZOLT_FONT_FALLBACK)
  message(FATAL_ERROR "fonts missing: install fonts-dejavu-core and fonts-wqy-microhei")
endif()
target_compile_definitions(engine PRIVATE
  ZOLT_FONT_DEFAULT="${ZOLT_FONT_DEFAULT}" ZOLT_FONT_FALLBACK="${ZOLT_FONT_FALLBACK}")
