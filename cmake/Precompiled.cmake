# Precompiled headers for the program's libraries. Much of a library file's compile went into parsing the same
# Qt and standard headers again; each kind of library now reads them from one header compiled once by a small
# host target and shared by every library of that kind (REUSE_FROM). GCC takes a shared header only where the
# macros it was built with are defined alike, so each host links the Qt modules its users link: core (QtCore:
# zinnet_core and zinnet_base) and gui (QtWidgets: every other library). -Werror=invalid-pch makes a mismatch
# fail the build rather than silently compile without the header.
# The tests have their own (zinnet_test_precompiled): GoogleTest, QtTest and the Qt and standard headers most test
# files include. Parsing those was nearly half of every test file's or batch's compile.
option(ZINNET_PRECOMPILE_HEADERS "Compile the common headers once per kind of library" ON)

set(zinnet_pch_core
    <algorithm> <array> <cmath> <cstdint> <functional> <limits> <map> <memory> <optional> <utility> <vector>
    <QByteArray> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash> <QList> <QLocale> <QObject>
    <QPointF> <QRectF> <QString> <QStringList>)
set(zinnet_pch_gui ${zinnet_pch_core}
    <QApplication> <QColor> <QEvent> <QFontMetricsF> <QGuiApplication> <QHBoxLayout> <QImage> <QMouseEvent>
    <QPainter> <QPainterPath> <QPointer> <QScreen> <QTimer> <QVBoxLayout> <QWidget>)

# zinnet_precompiled_host(<kind> <libraries...>): the host of one kind, linking what its users link.
function(zinnet_precompiled_host kind)
    if(NOT ZINNET_PRECOMPILE_HEADERS)
        return()
    endif()
    add_library(zinnet_pch_${kind} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHost.cpp)
    # Nothing to moc: without this, the host's empty moc file would load the header just to compile nothing.
    set_target_properties(zinnet_pch_${kind} PROPERTIES AUTOMOC OFF)
    target_link_libraries(zinnet_pch_${kind} PRIVATE ${ARGN})
    target_precompile_headers(zinnet_pch_${kind} PRIVATE ${zinnet_pch_${kind}})
endfunction()

# zinnet_precompiled(<target> <kind>): <target> reads the common headers from the host of <kind>.
function(zinnet_precompiled target kind)
    if(NOT ZINNET_PRECOMPILE_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM zinnet_pch_${kind})
    target_compile_options(${target} PRIVATE -Werror=invalid-pch)
endfunction()

# The tests' common headers. QtTest's header reads QT_NETWORK_LIB, so a test that links QtNetwork (through
# zinnet_platform) takes the header from a host linking it too, and every other test from one that doesn't.
set(zinnet_pch_test
    <algorithm> <cmath> <functional> <memory> <optional> <vector>
    <gtest/gtest.h>
    <QApplication> <QCoreApplication> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QImage> <QProcess> <QSignalSpy>
    <QString> <QStringList> <QTemporaryDir> <QTest> <QThread>)

# zinnet_test_precompiled_hosts(): the tests' two hosts, made in the tests' folder so they take its flags.
function(zinnet_test_precompiled_hosts)
    if(NOT ZINNET_PRECOMPILE_HEADERS)
        return()
    endif()
    foreach(kind test test_network)
        add_library(zinnet_pch_${kind} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHost.cpp)
        set_target_properties(zinnet_pch_${kind} PROPERTIES AUTOMOC OFF)
        target_link_libraries(zinnet_pch_${kind} PRIVATE Qt6::Widgets Qt6::Test GTest::gtest)
        target_precompile_headers(zinnet_pch_${kind} PRIVATE ${zinnet_pch_test})
    endforeach()
    target_link_libraries(zinnet_pch_test_network PRIVATE Qt6::Network)
endfunction()

# zinnet_test_precompiled(<target>): <target> reads the tests' common headers, from the host whose Qt modules
#   match its own. Runs once the calling folder's list is read, when the target's libraries are all known.
function(zinnet_test_precompiled target)
    if(NOT ZINNET_PRECOMPILE_HEADERS)
        return()
    endif()
    cmake_language(EVAL CODE "cmake_language(DEFER CALL zinnet_test_precompiled_now [[${target}]])")
endfunction()

function(zinnet_test_precompiled_now target)
    zinnet_links_target(${target} Qt6::Network network)
    if(network)
        set(kind test_network)
    else()
        set(kind test)
    endif()
    target_precompile_headers(${target} REUSE_FROM zinnet_pch_${kind})
    target_compile_options(${target} PRIVATE -Werror=invalid-pch)
    # The moc output of a test without Qt classes of its own is empty: loading the header would be its whole cost.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# zinnet_links_target(<target> <wanted> <out>): whether <target> links <wanted>, itself or through the libraries
#   it links (their public links count; links behind $<LINK_ONLY:...> don't bring compile definitions).
function(zinnet_links_target target wanted out)
    set(seen)
    set(pending ${target})
    set(found FALSE)
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(current STREQUAL wanted)
            set(found TRUE)
            break()
        endif()
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(aliased ${current} ALIASED_TARGET)
        if(aliased)
            list(APPEND pending ${aliased})
        endif()
        set(links)
        get_target_property(imported ${current} IMPORTED)
        if(NOT imported AND current STREQUAL target)
            get_target_property(links ${current} LINK_LIBRARIES)
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        foreach(link ${links} ${interface})
            if(link AND NOT link MATCHES "^\\$<" AND NOT link MATCHES "-NOTFOUND$")
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()
