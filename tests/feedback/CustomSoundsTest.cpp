// The custom-sound store: importing real files into slots, names, errors that keep the earlier sound,
// removing one slot (and saying when that fails), reading the folder again, a damaged names file, what is
// not a file at all (a named pipe, a folder, a device) refused unopened, and a named pipe in the names file's
// place left unopened.
#include "feedback/CustomSounds.h"

#include "support/FifoTrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

bool runFfmpeg(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
        QStringList {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

class CustomSoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.filePath(QStringLiteral("Zinnet/CustomSounds"));
        click = temp.filePath(QStringLiteral("My Click.wav"));
        // Stereo 44.1 kHz, 0.5 s of quiet then a short decaying tone.
        ASSERT_TRUE(runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("aevalsrc='if(gt(t,0.5),0.9*sin(2*PI*800*t)*exp(-(t-0.5)*30),0)':s=44100:d=1.5:c=stereo"),
            click}));
        silent = temp.filePath(QStringLiteral("silence.wav"));
        ASSERT_TRUE(runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("anullsrc=r=48000:cl=mono"), QStringLiteral("-t"), QStringLiteral("0.5"), silent}));
    }

    QJsonObject names() const
    {
        QFile file(folder + QStringLiteral("/names.json"));
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir temp;
    QString folder, click, silent;
};

} // namespace

TEST_F(CustomSoundsTest, ImportCleansUpStoresAndNamesTheSound)
{
    CustomSounds sounds(folder);
    EXPECT_TRUE(sounds.slots().empty());
    int changes = 0;
    sounds.onChange = [&] { ++changes; };
    sounds.importFile(click, CustomSounds::Slot::Press);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(sounds.lastError());
    ASSERT_TRUE(sounds.hasPress());
    const CustomSounds::Info &info = sounds.slots().at(CustomSounds::Slot::Press);
    EXPECT_EQ(info.name, QStringLiteral("My Click.wav"));
    EXPECT_GT(info.duration, 0.05);
    EXPECT_LE(info.duration, 0.3);
    EXPECT_EQ(info.peaks.size(), 22u);
    EXPECT_EQ(names().value(QStringLiteral("press")).toString(), QStringLiteral("My Click.wav"));

    sounds.importFile(click, CustomSounds::Slot::Tick);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/tick.wav")));
    EXPECT_EQ(names().value(QStringLiteral("tick")).toString(), QStringLiteral("My Click.wav"));

    CustomSounds again(folder);
    EXPECT_EQ(again.slots(), sounds.slots());
}

TEST_F(CustomSoundsTest, FailedImportsKeepTheEarlierSound)
{
    CustomSounds sounds(folder);
    sounds.importFile(click, CustomSounds::Slot::Press);
    const auto before = sounds.slots();
    int changes = 0;
    sounds.onChange = [&] { ++changes; };

    sounds.importFile(silent, CustomSounds::Slot::Press);
    EXPECT_EQ(sounds.lastError(), QStringLiteral("That file is silent."));

    const QString text = temp.filePath(QStringLiteral("list.wav"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("milk, eggs, bread\n");
    file.close();
    sounds.importFile(text, CustomSounds::Slot::Press);
    EXPECT_EQ(sounds.lastError(), QStringLiteral("Zinnet can't read that file. Try a WAV, AIFF, MP3 or M4A."));

    const QString mp3 = temp.filePath(QStringLiteral("cut.mp3"));
    ASSERT_TRUE(runFfmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=d=1"), mp3}));
    QFile(mp3).resize(120); // not even one whole frame left
    sounds.importFile(mp3, CustomSounds::Slot::Press);
    EXPECT_EQ(sounds.lastError(), QStringLiteral("Zinnet can't read that file. Try a WAV, AIFF, MP3 or M4A."));

    EXPECT_EQ(changes, 3) << "every attempt reports";
    EXPECT_EQ(sounds.slots(), before);
    EXPECT_EQ(names().value(QStringLiteral("press")).toString(), QStringLiteral("My Click.wav"));

    sounds.importFile(click, CustomSounds::Slot::Release);
    EXPECT_FALSE(sounds.lastError()) << "a good import clears the error";
}

// A named pipe (nothing ever writes to it), a folder or a device offered as a sound: refused by name without
// being opened, and the slot keeps its sound. An open of the pipe would wait for a writer for ever.
TEST_F(CustomSoundsTest, WhatIsNotAFileIsRefusedUnopened)
{
    CustomSounds sounds(folder);
    sounds.importFile(click, CustomSounds::Slot::Press);
    const auto before = sounds.slots();
    FifoTrap pipe(QStringLiteral("Pipe.wav"));
    ASSERT_TRUE(pipe.isValid());
    const QString directory = temp.filePath(QStringLiteral("Sounds.wav"));
    ASSERT_TRUE(QDir().mkpath(directory));
    const struct
    {
        QString path;
        const char *name;
    } cases[] = {{pipe.path(), "Pipe.wav"}, {directory, "Sounds.wav"}, {QStringLiteral("/dev/zero"), "zero"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        int changes = 0;
        sounds.onChange = [&] { ++changes; };
        sounds.importFile(c.path, CustomSounds::Slot::Press);
        EXPECT_EQ(sounds.lastError(), QStringLiteral("\u201c%1\u201d is not a sound file.").arg(QLatin1String(c.name)));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(sounds.slots(), before);
    }
    EXPECT_FALSE(pipe.wasOpened()) << "the pipe was opened";
    EXPECT_EQ(names().value(QStringLiteral("press")).toString(), QStringLiteral("My Click.wav"));
}

// The names are read at start, before the tray shows: a named pipe in their place (nothing ever writes to it)
// would keep the open waiting for ever. It is not opened: the slots show their default names, and the pipe
// stays where it is.
TEST_F(CustomSoundsTest, ANamedPipeInTheNamesPlaceIsNotOpened)
{
    CustomSounds(folder).importFile(click, CustomSounds::Slot::Press);
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/names.json")));
    FifoTrap pipe(folder, QStringLiteral("names.json"));
    ASSERT_TRUE(pipe.isValid());

    CustomSounds sounds(folder);
    ASSERT_EQ(sounds.slots().count(CustomSounds::Slot::Press), 1u);
    EXPECT_EQ(sounds.slots().at(CustomSounds::Slot::Press).name, QStringLiteral("Press"));
    EXPECT_FALSE(pipe.wasOpened()) << "the pipe was opened";
    EXPECT_FALSE(QFileInfo(pipe.path()).isFile()) << "the pipe was replaced";
}

TEST_F(CustomSoundsTest, WriteFailuresReportTheSystemsReason)
{
    // The folder is a file: nothing can be stored.
    QFile blocker(folder);
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CustomSounds blocked(folder);
    blocked.importFile(click, CustomSounds::Slot::Press);
    ASSERT_TRUE(blocked.lastError());
    EXPECT_FALSE(blocked.lastError()->isEmpty());
    EXPECT_NE(*blocked.lastError(), QStringLiteral("Zinnet can't read that file. Try a WAV, AIFF, MP3 or M4A."));
    QFile::remove(folder);

    // A write that fails half-way (a file-size limit) keeps the sound that was there.
    CustomSounds sounds(folder);
    sounds.importFile(click, CustomSounds::Slot::Press);
    const auto before = sounds.slots();
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    sounds.importFile(click, CustomSounds::Slot::Press);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(sounds.lastError());
    EXPECT_EQ(*sounds.lastError(), QString::fromLocal8Bit(strerror(EFBIG)));
    EXPECT_EQ(sounds.slots(), before);
}

TEST_F(CustomSoundsTest, RemovingASlotLeavesTheOthers)
{
    CustomSounds sounds(folder);
    for (auto slot : {CustomSounds::Slot::Press, CustomSounds::Slot::Release, CustomSounds::Slot::Tick})
        sounds.importFile(click, slot);
    ASSERT_EQ(sounds.slots().size(), 3u);
    QSignalSpy spy(&sounds, &CustomSounds::changed);
    sounds.remove(CustomSounds::Slot::Press);
    EXPECT_FALSE(sounds.hasPress());
    EXPECT_EQ(sounds.slots().size(), 2u);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/press.wav")));
    EXPECT_FALSE(names().contains(QStringLiteral("press")));
    EXPECT_TRUE(names().contains(QStringLiteral("release")));
    EXPECT_GE(spy.count(), 1);
}

TEST_F(CustomSoundsTest, DefaultNamesWithoutOrWithBrokenNamesFile)
{
    CustomSounds sounds(folder);
    sounds.importFile(click, CustomSounds::Slot::Press);
    QFile::remove(folder + QStringLiteral("/names.json"));
    sounds.reload();
    EXPECT_EQ(sounds.slots().at(CustomSounds::Slot::Press).name, QStringLiteral("Press"));

    QFile broken(folder + QStringLiteral("/names.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"press\": 5");
    broken.close();
    sounds.reload();
    EXPECT_EQ(sounds.slots().at(CustomSounds::Slot::Press).name, QStringLiteral("Press"));
    sounds.importFile(click, CustomSounds::Slot::Tick); // a broken names file never fails an import
    EXPECT_FALSE(sounds.lastError());
    EXPECT_EQ(sounds.slots().at(CustomSounds::Slot::Tick).name, QStringLiteral("My Click.wav"));
}

// A names file that is damaged in part keeps the names that can still be read, and the first write over a
// damaged one keeps it beside as "names.json.unreadable" rather than losing the other slots' names.
TEST_F(CustomSoundsTest, ADamagedNamesFileKeepsWhatCanBeReadAndIsKeptBeforeItIsReplaced)
{
    CustomSounds sounds(folder);
    sounds.importFile(click, CustomSounds::Slot::Press);
    sounds.importFile(click, CustomSounds::Slot::Release);
    const QByteArray damaged = "{\"press\": \"Mine.wav\", \"release\": 5}";
    const QByteArray oversized = QByteArray(2 << 20, ' ') + damaged;
    for (const QByteArray &bytes : {damaged, oversized}) {
        SCOPED_TRACE(bytes.size());
        QFile file(folder + QStringLiteral("/names.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        sounds.reload();
        const bool small = bytes.size() < 1000;
        EXPECT_EQ(sounds.slots().at(CustomSounds::Slot::Press).name,
            small ? QStringLiteral("Mine.wav") : QStringLiteral("Press"));
        EXPECT_EQ(sounds.slots().at(CustomSounds::Slot::Release).name, QStringLiteral("Release"));

        sounds.importFile(click, CustomSounds::Slot::Tick);
        EXPECT_FALSE(sounds.lastError());
        EXPECT_EQ(names().value(QStringLiteral("tick")).toString(), QStringLiteral("My Click.wav"));
        EXPECT_EQ(names().contains(QStringLiteral("press")), small);
        QFile kept(folder + QStringLiteral("/names.json.unreadable"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
    }
}

// A slot file that can't be deleted is reported, and the slot is not shown as emptied.
TEST_F(CustomSoundsTest, AFailedRemovalIsReported)
{
    CustomSounds sounds(folder);
    sounds.importFile(click, CustomSounds::Slot::Tick);
    // A folder in the slot file's place can't be removed as a file, by root either.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/release.wav/inside")));
    sounds.remove(CustomSounds::Slot::Release);
    ASSERT_TRUE(sounds.lastError());
    EXPECT_TRUE(sounds.lastError()->startsWith(QStringLiteral("Zinnet couldn't remove the sound")))
        << sounds.lastError()->toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/release.wav")));

    sounds.remove(CustomSounds::Slot::Tick); // a removal that works clears it
    EXPECT_FALSE(sounds.lastError());
    EXPECT_EQ(sounds.slots().count(CustomSounds::Slot::Tick), 0u);
}
