include(GoogleTest)

# Tests whose executables carry the label "threads" are also built by the target
# zolt_threads_tests, which the thread-sanitizer pass of scripts/test builds alone.
if(NOT TARGET zolt_threads_tests)
  add_custom_target(zolt_threads_tests)
endif()

# zolt_add_test_suite(name SOURCES ... [LIBS ...] [LABELS ...] [NO_MAIN] [TIMEOUT s])
# One GoogleTest executable; every test runs in its own process under CTest.
function(zolt_add_test_suite name)
  cmake_parse_arguments(A "NO_MAIN" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  if(NOT A_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  zolt_warnings(${name})
  set(labels ${A_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT ${A_TIMEOUT})
  if("threads" IN_LIST labels)
    add_dependencies(zolt_threads_tests ${name})
  endif()
endfunction()

# zolt_add_benchmark(name SOURCES ... [LIBS ...])
function(zolt_add_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  zolt_warnings(${name})
endfunction()

# zolt_add_fuzzer(name SOURCES ... [LIBS ...]); its seed corpus is fuzz/corpus/<name>/.
function(zolt_add_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY ZOLT_FUZZERS ${name})
endfunction()

# zolt_glob_test_suites(prefix [LIBS ...] [TIMEOUTS label seconds ...])
# Collects the *_test.cpp files of the calling folder into executables by label suffix:
#   foo_test.cpp -> <prefix>_tests (label unit); foo_threads_test.cpp -> <prefix>_threads_tests
#   (label threads); likewise _net_, _gl_, _jvm_ and _slow_. Adding a test file needs no CMake edit.
#   TIMEOUTS gives the tests of a label their own timeout (seconds a test).
function(zolt_glob_test_suites prefix)
  cmake_parse_arguments(A "" "" "LIBS;TIMEOUTS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(special threads net gl jvm slow)
  set(plain ${all})
  foreach(label IN LISTS special)
    set(files ${all})
    list(FILTER files INCLUDE REGEX "_${label}_test\\.cpp$")
    if(files)
      list(REMOVE_ITEM plain ${files})
      set(timeout)
      list(FIND A_TIMEOUTS ${label} at)
      if(at GREATER -1)
        math(EXPR at "${at} + 1")
        list(GET A_TIMEOUTS ${at} seconds)
        set(timeout TIMEOUT ${seconds})
      endif()
      zolt_add_test_suite(${prefix}_${label}_tests SOURCES ${files} LIBS ${A_LIBS} LABELS ${label} ${timeout})
    endif()
  endforeach()
  if(plain)
    zolt_add_test_suite(${prefix}_tests SOURCES ${plain} LIBS ${A_LIBS})
  endif()
endfunction()

# zolt_glob_library(name [LIBS ...]): a static library of every .cpp in the calling folder
# (sub-folders included), or an interface library while the folder holds headers only.
function(zolt_glob_library name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
    zolt_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

# zolt_add_subdirectories([EXCEPT dir...]): adds, in name order, every sub-folder of the calling
# folder that carries a CMakeLists.txt, so a new area joins without edits here.
function(zolt_add_subdirectories)
  cmake_parse_arguments(A "" "" "EXCEPT" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  foreach(dir IN LISTS dirs)
    get_filename_component(leaf ${dir} NAME)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt AND NOT leaf IN_LIST A_EXCEPT)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
