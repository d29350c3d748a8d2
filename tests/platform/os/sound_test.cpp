#include "platform/os/sound.h"

#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace vz::os::sound {
namespace {

using Tones = std::vector<Tone>;

TEST(SoundTest, RecorderSeesTonesInTheirOrder)
{
    Recorder recorder;
    tone(300, 1);
    confirmTones();
    undoTones();
    tone(1000, 8);
    EXPECT_EQ(recorder.tones(),
              (Tones{{300, 1}, {1000, 1}, {2000, 1}, {2000, 1}, {1000, 1}, {1000, 8}}));
}

TEST(SoundTest, EachRecorderStartsEmpty)
{
    {
        Recorder first;
        tone(400, 1);
    }
    tone(500, 1); // no recorder: goes to the audio output, if any
    Recorder second;
    EXPECT_TRUE(second.tones().empty());
}

TEST(SoundTest, TonesWithoutRecorderReturnAtOnceAndNeverFail)
{
    // A minute of tone queued, then a tone of no length and one of no pitch:
    // the caller is back long before the minute has sounded (a caller that
    // waited would take all of it), and on a machine without an audio output
    // the tones are dropped quietly. Afterwards tones still reach a recorder.
    constexpr int kTicks = 18 * 60;
    const auto length = std::chrono::milliseconds(std::lround(kTicks / kTicksPerSecond * 1000));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(tone(440, kTicks));
    EXPECT_NO_THROW(tone(1000, 0));
    EXPECT_NO_THROW(tone(0, 1));
    EXPECT_NO_THROW(QCoreApplication::processEvents());
    EXPECT_LT(std::chrono::steady_clock::now() - start, length / 2);
    Recorder recorder;
    tone(300, 1);
    EXPECT_EQ(recorder.tones(), (Tones{{300, 1}}));
}

TEST(SoundTest, MissingWaveFileDoesNothing)
{
    test::TempFolder folder;
    Recorder recorder;
    EXPECT_FALSE(play(folder.file("abertura.wav")));
    EXPECT_FALSE(play(folder.path())); // a folder is not a sound
    EXPECT_TRUE(recorder.sounds().empty());
}

// A short silent PCM wave file.
void writeWave(const std::filesystem::path& file)
{
    QFile out(QString::fromStdString(file.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QDataStream s(&out);
    s.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = 8000 * 2;
    s.writeRawData("RIFF", 4);
    s << quint32(36 + dataBytes);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
    out.write(QByteArray(int(dataBytes), '\0'));
}

TEST(SoundTest, ExistingWaveFileIsPlayedOrRecorded)
{
    test::TempFolder folder;
    writeWave(folder.file("abertura.wav"));
    {
        Recorder recorder;
        EXPECT_TRUE(play(folder.file("abertura.wav")));
        EXPECT_EQ(recorder.sounds(), std::vector<std::filesystem::path>{folder.file("abertura.wav")});
    }
    // Unrecorded it reaches the audio output when there is one; either way no
    // error box, no crash and no wait.
    play(folder.file("abertura.wav"));
    QCoreApplication::processEvents();
}

} // namespace
} // namespace vz::os::sound
