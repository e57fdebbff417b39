# studio_library(<name> [DEPS <targets>...])
# One static library per folder of src/, made of every .cpp file in that
# folder and its sub-folders (a large folder groups its units in
# sub-folders, still one library). A folder with no sources yet becomes an
# interface library so that the libraries depending on it link all the same.
function(studio_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    if(STUDIO_DEBUG_SWITCHES)
      string(REPLACE ";" "," switches "${STUDIO_DEBUG_SWITCHES}")
      target_compile_definitions(${name} PUBLIC STUDIO_DEBUG_SWITCHES="${switches}")
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# studio_folder_tests(<library> [LIBS <more targets>...])
# Every file <name>_test.cpp in the calling folder becomes one test program
# linked with the folder's library. The end of the name gives the test's
# needs, which ./test.sh reads through CTest labels:
#   *_x11_test.cpp  needs an X display (runs on its own Xvfb screen)
#   *_db_test.cpp   needs the throwaway MariaDB server (scripts/testdb.sh)
function(studio_folder_tests library)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(source ${tests})
    get_filename_component(name ${source} NAME_WE)
    set(target ${folder}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${library} ${ARG_LIBS} studio_test_support
                          GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    set(labels unit)
    set(command ${target})
    if(name MATCHES "_x11_test$")
      # Each window test gets a virtual screen of its own, so a test that
      # reads pixels back never sees the window of a test running beside it.
      set(labels x11)
      set(command ${PROJECT_SOURCE_DIR}/tests/support/own_display.sh $<TARGET_FILE:${target}>)
    elseif(name MATCHES "_db_test$")
      set(labels db)
    endif()
    add_test(NAME ${target} COMMAND ${command} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target} PROPERTIES LABELS "${labels}" TIMEOUT 600
      ENVIRONMENT "STUDIO_SOURCE_DIR=${PROJECT_SOURCE_DIR};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endforeach()
endfunction()

# studio_x11_test_on_screen(<test program> <width>x<height>)
# Registers a window test program of the calling folder once more, as the
# test <test program>_<width>x<height>, on a virtual screen of that size:
# the program's main window takes its size from the screen, so the same
# test then sees what a shop with that screen sees.
function(studio_x11_test_on_screen target screen)
  get_test_property(${target} ENVIRONMENT environment)
  set(name ${target}_${screen})
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/support/own_display.sh $<TARGET_FILE:${target}>
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS x11 TIMEOUT 600
                       ENVIRONMENT "${environment};STUDIO_TEST_SCREEN=${screen}x24")
endfunction()
