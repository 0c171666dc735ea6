# Reliability checks beyond the unit tests: the fuzzers, built with clang in a build of their
# own (the game code is built with gcc here), each run for a fixed number of inputs as a test.
find_program(KW_CLANGXX NAMES clang++ clang++-14)
if(KW_CLANGXX)
  include(ExternalProject)
  set(KW_FUZZ_BIN ${CMAKE_BINARY_DIR}/fuzz)
  ExternalProject_Add(kwfuzz
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz
    BINARY_DIR ${KW_FUZZ_BIN}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KW_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DKW_SOURCE_DIR=${CMAKE_SOURCE_DIR}
               -DKW_FONT_DIR=${CMAKE_BINARY_DIR}/src/platform/fonts
    BUILD_ALWAYS OFF
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD OFF)
  # Rebuilt when a source it compiles changes, not on every build.
  file(GLOB_RECURSE KW_FUZZ_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.inc ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.h ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/CMakeLists.txt)
  ExternalProject_Add_StepDependencies(kwfuzz build ${KW_FUZZ_INPUTS})
  # The fonts the fuzz build compiles are the ones the main build converts.
  add_dependencies(kwfuzz kwpc)

  # Each fuzzer runs a fixed number of inputs in the test command. Its findings go to a scratch
  # corpus in the build; the seeds in tests/fuzz/corpus/NAME are only read. By hand, for as long
  # as wanted: BUILD/fuzz/fuzz_NAME -max_total_time=3600 -close_fd_mask=1 DIR tests/fuzz/corpus/NAME
  set(KW_FUZZ_RUNS 100000)
  foreach(name settings scores instructions script cmdline blocks loaders)
    set(work ${KW_FUZZ_BIN}/work/${name})
    add_test(NAME fuzz.${name}
      COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && exec '${KW_FUZZ_BIN}/fuzz_${name}' -runs=${KW_FUZZ_RUNS} -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=64 -max_len=65536 -close_fd_mask=1 -print_final_stats=1 '${work}' '${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name}'")
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300)
  endforeach()
endif()
