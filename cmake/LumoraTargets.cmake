# One object library per subsystem folder, made from every source in it.
# A folder without sources yet yields no target, so a subsystem can be
# filled in file by file without touching the build description.  The
# subsystems are not linked one to another (their includes run downward
# only, which cmake/CheckLayers.cmake checks): engine/CMakeLists.txt gathers
# their objects into the static engine (for tests and the program) and the
# shared liblumora.
function(lumora_subsystem_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT _srcs)
    return()
  endif()
  add_library(${name} OBJECT ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt5::Core PkgConfig::CJSON Threads::Threads)
  set_property(GLOBAL APPEND PROPERTY LUMORA_ENGINE_LIBS ${name})
endfunction()

# Records that the tests of these labels need these targets built: a tree
# that runs only some labels (the sanitizer run of scripts/test) builds
# only lumora_tests_<label>.
function(lumora_label_targets labels)
  foreach(label IN LISTS labels)
    set_property(GLOBAL APPEND PROPERTY LUMORA_LABEL_TARGETS_${label} ${ARGN})
  endforeach()
endfunction()

# Compiles a target's sources in batches of `size` (0: one batch).
function(lumora_unity_batches target size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
endfunction()

# A test program's sources are compiled in batches (a unity build): most of
# a test source's compile time goes to GoogleTest's, Qt's and the standard
# library's templates and headers, which a batch then instantiates and
# parses once. The sources of one program therefore keep their file-local
# names (anonymous namespaces, statics) apart from each other's.
# -DLUMORA_TEST_UNITY=OFF compiles them one by one.
option(LUMORA_TEST_UNITY "Compile each test program's sources in batches" ON)
set(LUMORA_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per batch of the unity build")
function(lumora_unity_test target)
  if(LUMORA_TEST_UNITY)
    lumora_unity_batches(${target} ${LUMORA_TEST_UNITY_BATCH})
    # A batch includes its sources, so GCC takes a test fixture of a
    # source's anonymous namespace for one declared in a header and warns
    # that the test derived from it has internal linkage; each fixture is
    # still used in its own source only.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# The window libraries (app/, each area of ui/), the platform layer and the
# settings layer are compiled in batches the same way: their sources spend
# more time in Qt's and the standard library's headers and inline functions
# than in their own code. Their file-local names are kept apart within each
# library likewise. -DLUMORA_UNITY=OFF compiles them one by one.
option(LUMORA_UNITY "Compile the window libraries' sources in batches" ON)
set(LUMORA_UNITY_BATCH 0 CACHE STRING "Window library sources per batch of the unity build (0: one batch)")
function(lumora_unity_library target)
  if(LUMORA_UNITY)
    lumora_unity_batches(${target} ${LUMORA_UNITY_BATCH})
  endif()
endfunction()

# How the tests of a program are handed to CTest. Normally each test is a
# CTest test of its own (discovered after the build), so `ctest -R` finds a
# test by its name. A process's start and exit cost more than most tests
# (the dynamic loader relocating Qt; under the sanitizers also the
# instrumented libraries' set-up and the leak check's scan of every loaded
# module), so a program's tests can also run in shards, several tests per
# process, through GoogleTest's own sharding: every test runs in exactly
# one shard, with its own folders as always; a failure, leak or error in
# any of them fails its shard, whose output names the test. A test
# therefore gives back the process-wide state it changes (the settings
# records, scaled waits, hooks, environment) for the next test.
# The sanitizer tree registers only the shards (LUMORA_TEST_SHARDS, on by
# default there: no test program runs at build time). The other trees
# register both ways and CTest takes the shards when the environment has
# LUMORA_TEST_SHARDS=1 (scripts/test), each test on its own otherwise.
option(LUMORA_TEST_SHARDS "Register only shards, several tests per process (GoogleTest shards)" ${LUMORA_SANITIZE})
set(LUMORA_TESTS_PER_SHARD 6 CACHE STRING "Test definitions per shard when tests run in shards")
function(lumora_add_gtests target)
  cmake_parse_arguments(ARG "" "COST;TEST_PREFIX" "LABELS;SOURCES;PROPERTIES" ${ARGN})
  set(_cost)
  if(ARG_COST)
    set(_cost COST ${ARG_COST})
  endif()
  # Shards in proportion to the test definitions in the sources (a table of
  # cases counts once: its cases are quick).
  set(_defs 0)
  foreach(src IN LISTS ARG_SOURCES)
    file(STRINGS ${src} _lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    list(LENGTH _lines _n)
    math(EXPR _defs "${_defs} + ${_n}")
  endforeach()
  math(EXPR _shards "(${_defs} + ${LUMORA_TESTS_PER_SHARD} - 1) / ${LUMORA_TESTS_PER_SHARD}")
  if(_shards LESS 1)
    set(_shards 1)
  endif()
  math(EXPR _last "${_shards} - 1")
  if(LUMORA_TEST_SHARDS)
    foreach(i RANGE ${_last})
      set(_test ${ARG_TEST_PREFIX}${target}.shard${i}of${_shards})
      add_test(NAME ${_test} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${_test} PROPERTIES ${_cost} ${ARG_PROPERTIES} LABELS "${ARG_LABELS}"
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${i}")
    endforeach()
    return()
  endif()
  # Each test on its own: GoogleTest's discovery after the build, which
  # adds a file of tests for CTest to read. That file is read through one
  # of ours that reads the shards instead when LUMORA_TEST_SHARDS=1.
  get_property(_before DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  # The cost goes before the labels: the discovery script splits a list
  # of labels into separate words.
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    TEST_PREFIX "${ARG_TEST_PREFIX}"
    PROPERTIES ${_cost} ${ARG_PROPERTIES} LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
  get_property(_each DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  if(_before)
    list(REMOVE_ITEM _each ${_before})
  endif()
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES "${_before}")
  set(_props)
  foreach(word IN LISTS _cost ARG_PROPERTIES)
    string(APPEND _props " [==[${word}]==]")
  endforeach()
  set(_script "if(\"\$ENV{LUMORA_TEST_SHARDS}\" STREQUAL \"1\")\n")
  foreach(i RANGE ${_last})
    set(_test "[==[${ARG_TEST_PREFIX}${target}.shard${i}of${_shards}]==]")
    string(APPEND _script "  add_test(${_test} [==[$<TARGET_FILE:${target}>]==])\n"
      "  set_tests_properties(${_test} PROPERTIES${_props} LABELS [==[${ARG_LABELS}]==]"
      " WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]"
      " ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${i}]==])\n")
  endforeach()
  string(APPEND _script "else()\n")
  foreach(f IN LISTS _each)
    string(APPEND _script "  include([==[${f}]==])\n")
  endforeach()
  string(APPEND _script "endif()\n")
  set(_choose ${CMAKE_CURRENT_BINARY_DIR}/${target}_each_or_shards.cmake)
  file(GENERATE OUTPUT ${_choose} CONTENT "${_script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_choose})
endfunction()

# One test executable per test folder; every test is registered with CTest
# under the given labels. COST: a folder of long tests, started before the
# short ones (CTest runs the costliest first when it has no timings yet).
function(lumora_test_folder name)
  cmake_parse_arguments(ARG "" "COST" "LIBS;LABELS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  set(_libs)
  foreach(d IN LISTS ARG_LIBS)
    if(TARGET ${d} OR d MATCHES "::")
      list(APPEND _libs ${d})
    endif()
  endforeach()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE lumora_test_support ${_libs})
  lumora_unity_test(${name})
  lumora_add_gtests(${name} COST "${ARG_COST}" LABELS "${ARG_LABELS}" SOURCES ${_srcs})
  lumora_label_targets("${ARG_LABELS}" ${name})
endfunction()

# The processor levels below the top that the kernels are run at as a
# whole (LUMORA_CPU_LEVEL caps what the engine is told the processor has):
# most shop PCs have AVX2 and no AVX-512, some less.
set(LUMORA_CPU_LEVELS sse2 ssse3 avx2 avx512bw)

# Runs a test program once more at each of those levels, as the CTest
# tests <name>.<level> (label cpu-levels), with the given GoogleTest filter
# (all of its tests when empty). A level that takes nothing away from the
# machine's processor would repeat its own run: the program then exits with
# 77 and CTest counts the test as skipped.
function(lumora_cpu_level_tests target name)
  cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  set(_args)
  if(ARG_FILTER)
    set(_args --gtest_filter=${ARG_FILTER})
  endif()
  # Each level's simulated boards on addresses of their own (the same
  # tests run side by side at the other levels and at the machine's own).
  set(_spread 0)
  foreach(level IN LISTS LUMORA_CPU_LEVELS)
    math(EXPR _spread "${_spread} + 1")
    add_test(NAME ${name}.${level} COMMAND ${target} ${_args} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # Started among the first (each is one long process of many tests), so
    # that none of them ends the run alone.
    set_tests_properties(${name}.${level} PROPERTIES LABELS cpu-levels SKIP_RETURN_CODE 77 COST 50
      ENVIRONMENT "LUMORA_CPU_LEVEL=${level};LUMORA_CPU_LEVEL_BELOW=1;LUMORA_SIM_BOARD_SPREAD=${_spread}")
  endforeach()
  lumora_label_targets(cpu-levels ${target})
endfunction()
