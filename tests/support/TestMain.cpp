// TestMain.cpp: main() of every test binary. Gives each process a temporary home (unless the test
// desktop already did), installs the program's log handler and makes the application object the
// binary's kind asks for: none of the desktop for plain tests, an offscreen QApplication for GUI tests,
// a QApplication on the test desktop's X server for desktop tests (skipped without one).
#include "base/Log.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#ifndef ZINNET_TEST_KIND
#define ZINNET_TEST_KIND 0
#endif

namespace {

class NoDesktop : public ::testing::Environment
{
public:
    void SetUp() override { GTEST_SKIP() << "needs the test desktop: run through tests/desktop/test-desktop.sh"; }
};

void isolateHome(const QString &root)
{
    const QByteArray home = QFile::encodeName(root);
    setenv("HOME", home.constData(), 1);
    setenv("XDG_CONFIG_HOME", QByteArray(home + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", QByteArray(home + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", QByteArray(home + "/.cache").constData(), 1);
}

} // namespace

int main(int argc, char **argv)
{
    // Look before GoogleTest takes its own flags out of argv: listing needs no application (and no display).
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();

    // Every process gets its own home below the one the test desktop made (or below /tmp).
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zinnet-test-XXXXXX"));
    isolateHome(home.path());

    Log::install();
    std::unique_ptr<QCoreApplication> app;
    if (ZINNET_TEST_KIND == 0) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        if (ZINNET_TEST_KIND == 2 && (!std::getenv("ZINNET_TEST_DESKTOP") || !std::getenv("DISPLAY"))) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::testing::AddGlobalTestEnvironment(new NoDesktop);
        }
        if (ZINNET_TEST_KIND == 2 && std::getenv("ZINNET_TEST_DESKTOP"))
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        app = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Zinnet"));
    QCoreApplication::setApplicationName(QStringLiteral("Zinnet"));
    return RUN_ALL_TESTS();
}
