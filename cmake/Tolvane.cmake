# Collects the C++ sources of a folder (not its subfolders) into OUT.
function(tolvane_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One test executable for one source folder: every .cpp of tests/NAME,
# linked with the test support, the core and any further LIBS. ENVIRONMENT
# (one VAR=value) is set for its tests when CTest runs them; RESOURCE_LOCK
# names a resource (a fixed port) that no two tests holding it use at once.
# LOCKED_TESTS (a test filter) and LOCKED_BY (a resource) give the tests that
# filter matches that resource, the others none. ELSEWHERE_TESTS (a test
# filter) names tests that only run in another registration (beside a window
# manager, tolvane_x11_test): they are not registered here, so that a plain
# run lists none of them as skipped.
function(tolvane_test_folder name)
  cmake_parse_arguments(T "" "ENVIRONMENT;RESOURCE_LOCK;LOCKED_TESTS;LOCKED_BY;ELSEWHERE_TESTS" "LIBS" ${ARGN})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    tolvane_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  else()
    tolvane_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE tolvane_testsupport ${T_LIBS})
  set(properties TIMEOUT 300)
  if(T_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  # The tests registered without the lock: all but the locked ones and
  # those run elsewhere.
  set(left_out ${T_LOCKED_TESTS})
  if(T_ELSEWHERE_TESTS)
    if(left_out)
      string(APPEND left_out ":")
    endif()
    string(APPEND left_out ${T_ELSEWHERE_TESTS})
  endif()
  set(unlocked_filter)
  if(left_out)
    set(unlocked_filter TEST_FILTER "-${left_out}")
  endif()
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    ${unlocked_filter}
    PROPERTIES ${properties})
  if(T_LOCKED_TESTS)
    set(locked_filter ${T_LOCKED_TESTS})
    if(T_ELSEWHERE_TESTS)
      string(APPEND locked_filter "-${T_ELSEWHERE_TESTS}")
    endif()
    gtest_discover_tests(test_${name}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${locked_filter}"
      PROPERTIES ${properties} RESOURCE_LOCK ${T_LOCKED_BY})
  endif()
endfunction()

# Compiles every header among SOURCES on its own, in a translation unit that
# includes nothing else, against LIBRARY's include paths and Qt modules: a
# header that leans on an include of its includer, or on a layer above its
# library, fails the build.
function(tolvane_check_headers library)
  if(NOT TOLVANE_HEADER_CHECKS)
    return()
  endif()
  set(units)
  foreach(file IN LISTS ARGN)
    if(NOT file MATCHES "\\.h$")
      continue()
    endif()
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    string(MAKE_C_IDENTIFIER ${relative} name)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/header_check/${name}.cpp)
    set(content "#include \"${relative}\"\n")
    if(EXISTS ${unit})
      file(READ ${unit} existing)
    else()
      set(existing "")
    endif()
    if(NOT existing STREQUAL content)
      file(WRITE ${unit} ${content})
    endif()
    list(APPEND units ${unit})
  endforeach()
  if(units)
    add_library(${library}_headers OBJECT ${units})
    set_target_properties(${library}_headers PROPERTIES AUTOMOC OFF)
    target_link_libraries(${library}_headers PRIVATE ${library})
  endif()
endfunction()

# Runs the tests of test_TARGET that FILTER matches once more with real X11
# windows on a virtual X server, as test NAME. WINDOW_MANAGER runs them beside
# openbox, as on a pharmacist's desktop; RESOURCE_LOCK as for a test folder.
# Nothing is added when xvfb-run (or openbox, when asked for) is missing.
function(tolvane_x11_test name target filter)
  cmake_parse_arguments(X "WINDOW_MANAGER" "TIMEOUT;RESOURCE_LOCK" "" ${ARGN})
  find_program(XVFB_RUN xvfb-run)
  find_program(OPENBOX openbox)
  if(NOT XVFB_RUN OR (X_WINDOW_MANAGER AND NOT OPENBOX))
    return()
  endif()
  set(runner)
  if(X_WINDOW_MANAGER)
    set(runner sh ${CMAKE_SOURCE_DIR}/tests/support/with-window-manager.sh)
  endif()
  if(NOT X_TIMEOUT)
    set(X_TIMEOUT 120)
  endif()
  add_test(NAME ${name}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" ${runner}
            $<TARGET_FILE:test_${target}> --gtest_filter=${filter}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${X_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=xcb")
  if(X_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${X_RESOURCE_LOCK})
  endif()
endfunction()
