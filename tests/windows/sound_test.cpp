// Sounds through PlaySoundW, on the sound server the test runs with (a null sink):
// whether a sound is playing, winmm itself tells, since PlaySoundW with SND_NOSTOP
// refuses to start while another sound of the process plays.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/windows/win_sound.h"
#include "support/print_qt.h"
#include "witness_process.h"

#include <mmsystem.h>

#include <string>

namespace {

struct SoundTest : ::testing::Test {
    QTemporaryDir folder;
    QStringList said;
    WinSoundPlayer player{[this](const QString& text) { said << text; }};

    // The output is the run's sound server (under Wine: PulseAudio's null sink); without
    // one, winmm would still say what it plays, and nothing would be heard.
    void SetUp() override { ASSERT_GT(waveOutGetNumDevs(), 0u) << "no sound output"; }

    // A silent WAV file of that many milliseconds (8 kHz, 8 bits, mono).
    QString wave(const QString& name, int ms) {
        const quint32 samples = quint32(8 * ms);
        QByteArray data;
        const auto put32 = [&data](quint32 v) {
            for (int i = 0; i < 4; ++i) {
                data += char((v >> (8 * i)) & 0xFF);
            }
        };
        const auto put16 = [&data](quint16 v) {
            data += char(v & 0xFF);
            data += char(v >> 8);
        };
        data += "RIFF";
        put32(36 + samples);
        data += "WAVEfmt ";
        put32(16);
        put16(1);  // PCM
        put16(1);  // mono
        put32(8000);
        put32(8000);  // bytes per second
        put16(1);     // bytes per frame
        put16(8);     // bits
        data += "data";
        put32(samples);
        data += QByteArray(int(samples), char(0x80));
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(data);
        return file.fileName();
    }

    // Whether a sound of this process plays now; a short probe starts where none does.
    bool playing() {
        const std::wstring probe = QDir::toNativeSeparators(wave("probe.wav", 20)).toStdWString();
        return !PlaySoundW(probe.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NOSTOP);
    }
    bool endsWithin(int ms) {
        return waitUntil([&] { return !playing(); }, ms);
    }
};

TEST_F(SoundTest, PlaysWithoutWaitingAndANewSoundReplacesTheLast) {
    const QString longSound = wave("long.wav", 4000);
    ASSERT_TRUE(player.play(longSound));
    EXPECT_TRUE(playing());
    EXPECT_TRUE(player.play(wave("short.wav", 300)));
    EXPECT_TRUE(endsWithin(2000)) << "the long sound played on";
    EXPECT_TRUE(player.play(longSound));
    EXPECT_TRUE(playing());
    player.play(QString());  // no name: the sound ends
    EXPECT_TRUE(endsWithin(500));
    EXPECT_TRUE(said.isEmpty()) << said;
}

// What PlaySoundW cannot play gives the built-in sound, and the reason once per file.
TEST_F(SoundTest, OtherFilesGiveTheBuiltInSoundSaidOnce) {
    QFile mp3(folder.filePath("song.mp3"));
    ASSERT_TRUE(mp3.open(QIODevice::WriteOnly));
    mp3.write("ID3\x03\x00 not a wave at all");
    mp3.close();
    const QString cases[] = {mp3.fileName(), folder.filePath("missing.wav"), folder.path(),
                             QStringLiteral("COM1")};
    for (const QString& name : cases) {
        for (int time = 0; time < 2; ++time) {
            EXPECT_FALSE(player.play(name)) << name;
            EXPECT_TRUE(playing()) << name << ": no built-in sound";
            player.stop();
        }
    }
    ASSERT_EQ(said.size(), 4) << said;
    EXPECT_TRUE(said.at(0).startsWith(mp3.fileName() + QStringLiteral(" is no WAV sound")))
        << said.at(0);
    EXPECT_TRUE(said.at(3).contains(QLatin1String("COM1"))) << said.at(3);
}

}  // namespace
