# Settings every target of the project shares: language level, warnings, sanitizers.
add_library(termsift_options INTERFACE)
target_compile_features(termsift_options INTERFACE cxx_std_20)
target_compile_options(termsift_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                  -Wno-sign-conversion)
if(TERMSIFT_WERROR)
  target_compile_options(termsift_options INTERFACE -Werror)
  # GCC 12 at -O3 warns of overlapping copies inside std::string's own concatenation, which
  # cannot overlap: the warning stays, but does not fail the build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(termsift_options INTERFACE -Wno-error=restrict)
  endif()
endif()
if(TERMSIFT_SANITIZE)
  target_compile_options(termsift_options INTERFACE -fsanitize=address,undefined
                                                    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(termsift_options INTERFACE -fsanitize=address,undefined)
endif()
if(TERMSIFT_FUZZ)
  # Coverage for libFuzzer everywhere; only the fuzz targets link its main.
  target_compile_options(termsift_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(termsift_options INTERFACE -fsanitize=address,undefined)
endif()
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Test targets are named test_<what they test> (test_corpus, test_ttermsift); the test files
# beside them <unit>_test.cpp.

# termsift_add_test(NAME SOURCES file... LIBS lib... [ENVIRONMENT var=value...])
# Builds one GoogleTest executable and registers its tests with ctest.
function(termsift_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE termsift_options GTest::gtest_main GTest::gmock ${ARG_LIBS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# termsift_add_qt_test(NAME SOURCES file...)
# Builds one QtTest executable of the windows and registers it with ctest, run headless.
function(termsift_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE termsift_options termsift_gui Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
