// TestMain.cpp: main() of every test binary. Gives each process a temporary home (unless the test
// desktop already did), installs the program's log handler and makes the application object the
// binary's kind asks for: none of the desktop for plain tests, an offscreen QApplication for GUI tests,
// a QApplication on the test desktop's X server for desktop tests (skipped without one). A desktop test
// runs on the desktop ctest gave it, and holds that desktop's lock while it runs; a test that shares something
// with every run on the machine holds that thing's lock too.
#include "base/Log.h"
#if ZINNET_TEST_KIND == 2
#include "support/PointerLeftovers.h"
#endif

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// Waits for the lock file at `path` and holds it for the life of the process: the file stays open (and so
// locked) until the process ends, and children don't inherit it.
void holdLock(const QByteArray &path)
{
    const int lock = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
}

// The test desktop may start several desktops (tests/desktop/test-desktop.sh), and ctest hands each desktop test
// one of them through its resource allocation (CTEST_RESOURCE_GROUP_<i>_DESKTOPS=id:<n>,slots:1). Takes on
// that desktop's display, buses and folders, then holds its lock for the life of the process: a run without
// the allocation (ctest by hand without the build's resource file) puts every test on desktop 0, and the lock
// makes them take turns there instead of sharing its screen and sink.
void joinAssignedDesktop()
{
    const char *folder = std::getenv("ZINNET_TEST_DESKTOPS_DIR");
    if (!folder)
        return;
    QString id = QStringLiteral("0");
    const int groups = qEnvironmentVariableIntValue("CTEST_RESOURCE_GROUP_COUNT");
    for (int i = 0; i < groups; ++i) {
        const QByteArray prefix = "CTEST_RESOURCE_GROUP_" + QByteArray::number(i);
        if (qgetenv(prefix.constData()) != "desktops")
            continue;
        for (const QString &field : qEnvironmentVariable(QByteArray(prefix + "_DESKTOPS").constData()).split(u',')) {
            if (field.startsWith(QStringLiteral("id:")))
                id = field.mid(3);
        }
    }
    const QString base = QFile::decodeName(folder) + u'/';
    QFile env(base + id + QStringLiteral(".env"));
    if (!env.open(QIODevice::ReadOnly)) {
        id = QStringLiteral("0"); // fewer desktops were started than the build hands out
        env.setFileName(base + id + QStringLiteral(".env"));
        if (!env.open(QIODevice::ReadOnly))
            return;
    }
    while (!env.atEnd()) {
        const QByteArray line = env.readLine().trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            setenv(line.left(equals).constData(), line.mid(equals + 1).constData(), 1);
    }
    holdLock(QFile::encodeName(base + id + QStringLiteral(".lock")));
}

// A lock named by the test's build entry (ZINNET_TEST_LOCK) guards what every run by this user shares, such as
// the user's process list: ctest keeps two of its own tests holding it apart, and this file lock does the same
// for a test of another run (another build tree's suite on the same machine). Held for the life of the process.
void holdMachineLock()
{
    const QByteArray name = qgetenv("ZINNET_TEST_LOCK");
    if (name.isEmpty())
        return;
    holdLock("/tmp/zinnet-test-" + name + '-' + QByteArray::number(::getuid()) + ".lock");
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

    if (ZINNET_TEST_KIND == 2)
        joinAssignedDesktop();
    holdMachineLock();
#if ZINNET_TEST_KIND == 2
    // Once the desktop is this test's alone: the pointer free of what an earlier test left.
    if (std::getenv("ZINNET_TEST_DESKTOP")) {
        if (const int released = PointerLeftovers::releaseHeldButtons())
            std::fprintf(stderr, "test desktop: released %d pointer button(s) an earlier test left held\n", released);
        if (PointerLeftovers::closeGrabbingMenu())
            std::fprintf(stderr, "test desktop: closed a menu an earlier test left holding the pointer\n");
    }
#endif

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
