# Precompiled headers for the program's libraries. Much of a library file's compile went into parsing the same
# Qt and standard headers again; each kind of library now reads them from one header compiled once by a small
# host target and shared by every library of that kind (REUSE_FROM). GCC takes a shared header only where the
# macros it was built with are defined alike, so each host links the Qt modules its users link: core (QtCore:
# zinnet_core and zinnet_base) and gui (QtWidgets: every other library). -Werror=invalid-pch makes a mismatch
# fail the build rather than silently compile without the header.
# The test binaries don't use one: their compile goes mostly into the code GoogleTest's macros generate, and
# loading a header that holds GoogleTest, QtTest and QtWidgets cost them as much as it saved.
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
