# Helpers shared by every folder.

# sk_logic_library(<name> [DEPS <targets...>])
# A static library made of every .cpp/.h below the calling folder, except those under a ui/ or app/ folder (windows and program entries).
# Logic libraries never link Qt Widgets.
function(sk_logic_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _src EXCLUDE REGEX "/(ui|app)/")
  if(NOT _src)
    set(_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# sk_widget_library(<name> [DEPS <targets...>])
# A static library of the window code in the calling folder's ui/ subfolder.
function(sk_widget_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(NOT _src)
    set(_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_DEPS})
endfunction()

# sk_test(<name> [DEPS <targets...>] [DBUS])
# One GoogleTest executable from every .cpp in the calling test folder; each test case runs
# headless, in parallel with the others, with the program directory of the build tree at hand.
function(sk_test name)
  cmake_parse_arguments(ARG "DBUS" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_src} ${CMAKE_SOURCE_DIR}/tests/support/TestSupport.cpp ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/RunDirectory.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock Qt6::Widgets ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
    SK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SK_PROGRAM_DIR="${SK_PROGRAM_DIR}"
    SK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # One variable only: a list would lose its separators on the way through the discovery
  # script. The program directory is compiled in; sanitizer options come from scripts/test.sh.
  set(_env "QT_QPA_PLATFORM=offscreen")
  if(ARG_DBUS)
    set(_launcher dbus-run-session --)
  else()
    set(_launcher "")
  endif()
  if(_launcher)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "dbus-run-session;--")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 600
    TEST_PREFIX "${name}.")
endfunction()
