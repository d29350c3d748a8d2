#include "platform/os/sound.h"

#include "platform/os/tone_output.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include <optional>
#include <system_error>

namespace vz::os::sound {
namespace {

struct Recording {
    std::vector<Tone> tones;
    std::vector<std::filesystem::path> sounds;
    int beeps = 0;
};

// Set while a Recorder lives.
std::optional<Recording>& recording()
{
    static std::optional<Recording> active;
    return active;
}

// One effect serves every play(): a new sound replaces the one playing.
QSoundEffect* soundEffect()
{
    static QPointer<QSoundEffect> effect;
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    return effect;
}

// The warning beep: a short tone, since no bell reaches the desktop.
constexpr int kBeepHz = 750;
constexpr int kBeepTicks = 2;

} // namespace

bool play(const std::filesystem::path& wavFile)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(wavFile, error))
        return false;
    if (recording()) {
        recording()->sounds.push_back(wavFile);
        return true;
    }
    if (!QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty())
        return false;
    QSoundEffect* effect = soundEffect();
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(wavFile.string())));
    effect->play();
    return true;
}

void tone(int frequencyHz, int ticks)
{
    if (recording()) {
        recording()->tones.push_back({frequencyHz, ticks});
        return;
    }
    if (ToneOutput* output = ToneOutput::instance())
        output->play(frequencyHz, ticks);
}

void beep()
{
    if (recording()) {
        ++recording()->beeps;
        return;
    }
    if (ToneOutput* output = ToneOutput::instance())
        output->play(kBeepHz, kBeepTicks);
}

void confirmTones()
{
    tone(1000, 1);
    tone(2000, 1);
}

void undoTones()
{
    tone(2000, 1);
    tone(1000, 1);
}

Recorder::Recorder() { recording().emplace(); }

Recorder::~Recorder() { recording().reset(); }

std::vector<Tone> Recorder::tones() const { return recording()->tones; }

int Recorder::beeps() const { return recording()->beeps; }

std::vector<std::filesystem::path> Recorder::sounds() const { return recording()->sounds; }

} // namespace vz::os::sound
