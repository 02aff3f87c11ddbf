# scrivlet_layer(<target> DIR <folder> [EXCLUDE <regex>] DEPS <libs...>)
# Builds one layer as a static library from every .cpp/.h below <folder>.
# A layer with no sources yet becomes an interface library so that dependants still link.
function(scrivlet_layer target)
  cmake_parse_arguments(L "" "DIR;EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${L_DIR}/*.cpp ${L_DIR}/*.h)
  if(L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
endfunction()

# scrivlet_test(<target> DIR <folder> DEPS <libs...>)
# One GoogleTest executable per test folder; each TEST becomes its own ctest entry.
function(scrivlet_test target)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp ${T_DIR}/*.h)
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${T_DEPS} scrivlet_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    SCRIVLET_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SCRIVLET_BUILD_DIR="${PROJECT_BINARY_DIR}"
    SCRIVLET_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus")
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
