// The real program meeting hostile files in the user's folders, from outside under the test desktop: a
// custom press sound of huge sample values leaves the program audible afterwards, a press sound that can't
// be decoded makes the sound choice fall back to Crisp with one error line that names the file, the reason
// and the consequence (each file is read once), and named pipes where it reads files at start stop nothing.
#include "support/BuildTree.h"
#include "support/SoundCapture.h"
#include "support/ZinnetProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

void sendXdotool(const QStringList &args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
}

void appendLe(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// A RIFF/WAVE file with a plain fmt chunk saying whatever it is told, and `data` as its samples.
QByteArray wav(int format, quint32 channels, quint32 rate, int bits, const QByteArray &data, bool withData = true)
{
    QByteArray bytes("RIFF");
    appendLe(bytes, quint32(4 + 24 + (withData ? 8 + data.size() : 0)), 4);
    bytes.append("WAVEfmt ");
    appendLe(bytes, 16, 4);
    appendLe(bytes, quint32(format), 2);
    appendLe(bytes, channels, 2);
    appendLe(bytes, rate, 4);
    appendLe(bytes, quint32(quint64(rate) * channels * quint32(bits / 8)), 4);
    appendLe(bytes, quint32(channels * quint32(bits / 8)), 2);
    appendLe(bytes, quint32(bits), 2);
    if (withData) {
        bytes.append("data");
        appendLe(bytes, quint32(data.size()), 4);
        bytes.append(data);
    }
    return bytes;
}

QByteArray pcm16(int frames, int channels)
{
    QByteArray data(frames * channels * 2, '\0');
    for (int i = 0; i < frames * channels; ++i)
        qToLittleEndian<qint16>(qint16((i % 64) * 300 - 9600), data.data() + 2 * i);
    return data;
}

class HostileFiles : public ::testing::Test
{
protected:
    void writePress(ZinnetProcess &zinnet, const QByteArray &bytes)
    {
        const QString folder = zinnet.home() + QStringLiteral("/.local/share/Zinnet/CustomSounds");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/press.wav"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static std::string logOf(ZinnetProcess &zinnet)
    {
        return "Zinnet's log:\n" + zinnet.logLines().join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

// Float samples near the largest float, with the treble control off centre: four quick clicks used to
// overflow the mix, the tone filter kept the NaN for ever and the program was silent until restarted.
TEST_F(HostileFiles, HugeCustomSamplesLeaveTheOtherSoundsAudible)
{
    SoundCapture capture {QStringLiteral("zinnet_null.monitor")};
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
    ZinnetProcess zinnet;
    QByteArray huge(4 * 9600, '\0');
    for (int i = 0; i < 9600; ++i) {
        const float value = (i / 24) % 2 ? -3.3e38f : 3.3e38f; // a 1 kHz square wave, well within any sink's band
        quint32 raw;
        std::memcpy(&raw, &value, 4);
        qToLittleEndian<quint32>(raw, huge.data() + 4 * i);
    }
    writePress(zinnet, wav(3, 1, 48000, 32, huge));
    zinnet.writeSettings({{QStringLiteral("profile"), QStringLiteral("custom")}, {QStringLiteral("tone"), 0.8}});
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started"))) << logOf(zinnet);
    EXPECT_EQ(zinnet.countLog(QStringLiteral("press.wav goes beyond full scale")), 1) << logOf(zinnet);
    EXPECT_EQ(zinnet.storedSetting(QStringLiteral("profile")).toString(), QStringLiteral("custom")) << "still chosen";

    sendXdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300")});
    sendXdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("6"), QStringLiteral("--delay"),
        QStringLiteral("20"), QStringLiteral("1")});
    QThread::msleep(600); // the presses end

    capture.waitForFrames(capture.frames() + 4800, 3);
    const std::size_t pressFrom = capture.frames();
    sendXdotool({QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(capture.waitForSound(pressFrom, 0.01f, 3.0).has_value()) << "a press is heard";
    EXPECT_EQ(zinnet.stop(), 0);
}

// Each start used to write "profile" = crisp with no more than an info line "Can't open …", printed twice
// because each file was read twice, and nothing at all for some files.
TEST_F(HostileFiles, AnUnreadablePressSoundFallsBackWithOneErrorLine)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    QRandomGenerator random(20);
    QByteArray noise(4096, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));
    const Case cases[] = {
        {"zero bytes", QByteArray()},
        {"a bare header", wav(1, 1, 48000, 16, {}, false)},
        {"a PNG", QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000")},
        {"random bytes", noise},
        {"65535 channels", wav(1, 65535, 48000, 16, pcm16(4, 8))},
        {"a rate of 0", wav(1, 1, 0, 16, pcm16(4800, 1))},
        {"a rate of 0x7FFFFFFF", wav(1, 1, 0x7fffffff, 16, pcm16(4800, 1))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZinnetProcess zinnet;
        writePress(zinnet, c.bytes);
        zinnet.writeSettings({{QStringLiteral("profile"), QStringLiteral("custom")}});
        ASSERT_TRUE(zinnet.start());
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started"))) << logOf(zinnet);
        EXPECT_EQ(zinnet.stop(), 0);
        EXPECT_EQ(zinnet.storedSetting(QStringLiteral("profile")).toString(), QStringLiteral("crisp"));

        const QString file = zinnet.home() + QStringLiteral("/.local/share/Zinnet/CustomSounds/press.wav");
        QStringList mentions;
        for (const QString &line : zinnet.logLines())
            if (line.contains(file))
                mentions << line;
        ASSERT_EQ(mentions.size(), 1) << logOf(zinnet);
        const QString line = mentions.front();
        EXPECT_TRUE(line.startsWith(QStringLiteral("zinnet[custom-sounds] error: The custom press sound ")))
            << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(" can't be read ("))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QStringLiteral("): the left sound is now Crisp"))) << line.toStdString();
    }
}

namespace {

bool isFifo(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

} // namespace

// A named pipe where the program reads a file at start, one place at a time, with an application's window in
// front: nothing ever writes to the pipe, so an open would wait for ever and the tray would never show. The
// settings (and the lock file beside them that the first start's write takes), the custom sounds' names, the
// autostart entry, a desktop file that links to a pipe (read to name the application in front), and among the
// resources the release notes (read after an update), the tray's glyph, the application icon and a symbol of
// the tray menu. Each start comes up, ends on a termination request, and leaves the pipe as it is.
TEST_F(HostileFiles, ANamedPipeWhereAFileIsReadAtStartStopsNothing)
{
    enum Start { Again, First, AfterAnUpdate };
    struct Case
    {
        const char *path; // in the home, or in the installed copy for a resource
        bool resource;
        Start start;
        const char *link = nullptr; // a link in the home to the pipe, or none
    };
    const Case cases[] = {
        {".config/Zinnet/Zinnet.conf", false, Again},
        {".config/Zinnet/Zinnet.conf.lock", false, First},
        {".local/share/Zinnet/CustomSounds/names.json", false, Again},
        {".config/autostart/app.zinnet.Zinnet.desktop", false, Again},
        {"pipe", false, Again, ".local/share/applications/org.example.Piped.desktop"},
        {"share/zinnet/WhatsNew.json", true, AfterAnUpdate},
        {"share/zinnet/MenuBarIcon.svg", true, Again},
        {"share/zinnet/AppIcon.svg", true, Again},
        {"share/zinnet/icons/chart.bar.svg", true, Again},
    };
    // An installed copy, where pipes may take the resources' places without touching the build tree.
    const QString prefix = BuildTree::installedPrefix();
    ASSERT_FALSE(prefix.isEmpty()) << "cmake --install failed";
    QProcess window;
    window.start(BuildTree::path(ZINNET_TEST_WINDOW),
        {QStringLiteral("--geometry"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("400"),
            QStringLiteral("300")});
    ASSERT_TRUE(window.waitForReadyRead(5000)) << "an application's window maps";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        ZinnetProcess zinnet;
        const QString pipe = (c.resource ? prefix : zinnet.home()) + QLatin1Char('/') + QLatin1String(c.path);
        const QString kept = pipe + QStringLiteral(".installed");
        if (c.resource) {
            ASSERT_TRUE(QFile::rename(pipe, kept));
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pipe).absolutePath()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (c.link) {
            const QString link = zinnet.home() + QLatin1Char('/') + QLatin1String(c.link);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
            ASSERT_TRUE(QFile::link(pipe, link));
        }
        zinnet.setProgram(prefix + QStringLiteral("/bin/zinnet"));
        QStringList arguments;
        if (c.start == First)
            zinnet.startWithTour();
        if (c.start != Again)
            zinnet.startWithNotes();
        if (c.start == AfterAnUpdate)
            arguments = QStringList {QStringLiteral("-whatsNew.lastSeenVersion"), QStringLiteral("0.9")};
        ASSERT_TRUE(zinnet.start(arguments));
        EXPECT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started"), 15000)) << logOf(zinnet);
        EXPECT_EQ(zinnet.stop(), 0) << logOf(zinnet);
        EXPECT_TRUE(isFifo(pipe)) << "the pipe was replaced";
        if (c.resource) { // the next case meets the copy as it was installed
            QFile::remove(pipe);
            ASSERT_TRUE(QFile::rename(kept, pipe));
        }
    }
    window.kill();
    window.waitForFinished();
}
