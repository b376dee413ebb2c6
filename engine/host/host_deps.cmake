# The desktop host program, zolt_host: loads a game library built on the engine and drives it
# through the library's host interface (HostInterface.h). It links no engine code itself, so the
# library's engine is the only one in the process.
get_target_property(_zolt_engine_sources engine SOURCES)
list(REMOVE_ITEM _zolt_engine_sources ${CMAKE_CURRENT_LIST_DIR}/HostMain.cpp)
set_property(TARGET engine PROPERTY SOURCES ${_zolt_engine_sources})

find_package(PkgConfig REQUIRED)
pkg_check_modules(ZOLT_HOST_SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_executable(zolt_host ${CMAKE_CURRENT_LIST_DIR}/HostMain.cpp)
target_include_directories(zolt_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../..)
target_link_libraries(zolt_host PRIVATE PkgConfig::ZOLT_HOST_SDL2 ${CMAKE_DL_LIBS})
zolt_warnings(zolt_host)

# The host starts a Java VM for the Java side (unless --no-java): jni.h, and libjvm opened at run
# time, so the host links no VM.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64/include/jni.h)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI 17 REQUIRED COMPONENTS JVM)
target_include_directories(zolt_host SYSTEM PRIVATE ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
target_compile_definitions(zolt_host PRIVATE ZOLT_JVM_LIBRARY="${JAVA_JVM_LIBRARY}")
