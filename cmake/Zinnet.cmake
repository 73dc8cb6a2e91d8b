include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)

# Helpers shared by the folders' CMakeLists.

# zinnet_add_test(<name> SOURCES ... [LIBS ...] [GUI] [DESKTOP] [LOCK <resource>] [RUN_WITH <command> ...])
#   One GoogleTest binary per folder. Plain tests get a QCoreApplication; GUI tests a QApplication on
#   the offscreen platform; DESKTOP tests a QApplication on the test desktop's X server, and they take
#   one of the test desktops from ctest's "desktops" resource (each desktop is a screen, pointer and sound sink
#   that one test at a time may use; tests/desktop/test-desktop.sh starts them, ZINNET_TEST_DESKTOPS says how
#   many the build hands out). RUN_WITH runs the
#   binary (listing its tests too) through a command, such as env with variables for it. LOCK keeps the
#   binary's tests from running alongside any other test holding the same lock, in this run or another run on
#   the machine, for what they share beyond a desktop (such as the user's process list).
function(zinnet_add_test name)
    cmake_parse_arguments(ARG "GUI;DESKTOP" "LOCK" "SOURCES;LIBS;RUN_WITH" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zinnet_testsupport GTest::gtest GTest::gmock)
    set(environment)
    if(ARG_DESKTOP)
        target_link_libraries(${name} PRIVATE zinnet_testmain_desktop)
        set(props LABELS desktop RESOURCE_GROUPS desktops:1)
    elseif(ARG_GUI)
        target_link_libraries(${name} PRIVATE zinnet_testmain_gui)
        set(props LABELS gui)
        list(APPEND environment QT_QPA_PLATFORM=offscreen)
    else()
        target_link_libraries(${name} PRIVATE zinnet_testmain_unit)
        set(props LABELS unit)
    endif()
    if(ARG_LOCK)
        # ctest's lock keeps the tests of this run apart; the test main's file lock of the same name keeps them
        # apart from another run's on this machine.
        list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
        list(APPEND environment ZINNET_TEST_LOCK=${ARG_LOCK})
    endif()
    if(environment)
        list(JOIN environment "\\;" environment)
        list(APPEND props ENVIRONMENT "${environment}")
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    zinnet_compile_together(${name})
    zinnet_test_precompiled(${name})
    if(ARG_RUN_WITH)
        # GoogleTest's discovery runs and lists the tests through the target's emulator.
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_RUN_WITH}")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${props} TIMEOUT 300)
endfunction()

# zinnet_compile_together(<target>)
#   Compiles the target's .cpp files in batches of eight, each batch one translation unit that includes its
#   files by their path from the source tree's top. CMake's own unity build does the same with absolute paths,
#   which made every batch differ between two clones of the tree, so the compiler cache never served one clone's
#   batches to another. A file compiles alone when it includes its own moc output (the file must stay a source of
#   its own for that), when it is marked SKIP_UNITY_BUILD_INCLUSION (such as a file reading Xlib, whose macros
#   break the headers after it), or when the target has UNITY_BUILD OFF. Runs once the calling folder's list is
#   read, so properties set after the target still count.
function(zinnet_compile_together target)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL zinnet_compile_together_now [[${target}]])")
endfunction()

function(zinnet_compile_together_now target)
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity AND NOT unity MATCHES "-NOTFOUND$")
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(kept)
    set(together)
    foreach(source ${sources})
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
        get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(NOT source MATCHES "\\.cpp$" OR skip)
            list(APPEND kept ${source})
            continue()
        endif()
        file(STRINGS ${path} own_moc REGEX "^#include \"[^\"/]*\\.moc\"")
        if(own_moc)
            list(APPEND kept ${source})
        else()
            cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
            list(APPEND together ${relative})
        endif()
    endforeach()
    list(LENGTH together count)
    if(count LESS 2)
        return()
    endif()
    math(EXPR last "(${count} - 1) / 8")
    foreach(batch RANGE ${last})
        math(EXPR first "${batch} * 8")
        list(SUBLIST together ${first} 8 files)
        set(content "")
        foreach(relative ${files})
            string(APPEND content "#include \"${relative}\"\n")
        endforeach()
        set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_together/batch_${batch}.cpp)
        file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
        # GCC warns of a class of external linkage whose base is in an unnamed namespace (every TEST_F of a
        # fixture kept to its file) when an included file defines it, as a header would define it again in each
        # unit that includes it. Each file here is included once, into this unit alone, so the warning can't point
        # at a fault; it came over 400 times in a build and would have buried any real warning.
        set_source_files_properties(${file} PROPERTIES
            COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        list(APPEND kept ${file})
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# zinnet_moc_own_headers(<folder>): every target with AUTOMOC in <folder> and below runs moc through the
#   build's moc-own-headers.sh.
function(zinnet_moc_own_headers folder)
    get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc-own-headers.sh)
        endif()
    endforeach()
    get_directory_property(folders DIRECTORY ${folder} SUBDIRECTORIES)
    foreach(subfolder ${folders})
        zinnet_moc_own_headers(${subfolder})
    endforeach()
endfunction()

# zinnet_add_benchmark(<name> SOURCES ... [LIBS ...])
function(zinnet_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
