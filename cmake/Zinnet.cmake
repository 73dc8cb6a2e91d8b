include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)

# Helpers shared by the folders' CMakeLists.

# zinnet_add_test(<name> SOURCES ... [LIBS ...] [GUI] [DESKTOP] [LOCK <resource>] [RUN_WITH <command> ...])
#   One GoogleTest binary per folder. Plain tests get a QCoreApplication; GUI tests a QApplication on
#   the offscreen platform; DESKTOP tests a QApplication on the test desktop's X server, and they take
#   one of the test desktops from ctest's "desktops" resource (each desktop is a screen, pointer and sound sink
#   that one test at a time may use; tests/desktop/test-desktop.sh starts them, ZINNET_TEST_DESKTOPS says how
#   many the build hands out). RUN_WITH runs the
#   binary (listing its tests too) through a command, such as env with variables for it. LOCK keeps the
#   binary's tests from running alongside any other test holding the same lock, for what they share beyond a
#   desktop (such as the user's process list).
function(zinnet_add_test name)
    cmake_parse_arguments(ARG "GUI;DESKTOP" "LOCK" "SOURCES;LIBS;RUN_WITH" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zinnet_testsupport GTest::gtest GTest::gmock)
    if(ARG_DESKTOP)
        target_link_libraries(${name} PRIVATE zinnet_testmain_desktop)
        set(props LABELS desktop RESOURCE_GROUPS desktops:1)
    elseif(ARG_GUI)
        target_link_libraries(${name} PRIVATE zinnet_testmain_gui)
        set(props LABELS gui ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    else()
        target_link_libraries(${name} PRIVATE zinnet_testmain_unit)
        set(props LABELS unit)
    endif()
    if(ARG_LOCK)
        list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(ARG_RUN_WITH)
        # GoogleTest's discovery runs and lists the tests through the target's emulator.
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_RUN_WITH}")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${props} TIMEOUT 300)
endfunction()

# zinnet_add_benchmark(<name> SOURCES ... [LIBS ...])
function(zinnet_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
