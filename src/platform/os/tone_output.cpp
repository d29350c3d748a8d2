#include "platform/os/tone_output.h"

#include "platform/os/sound.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vz::os::sound {
namespace {

constexpr int kSampleRate = 44100;
constexpr double kAmplitude = 0.3 * 32767;
constexpr int kRampFrames = kSampleRate / 500; // 2 ms fade in and out, against clicks
constexpr int kFeedIntervalMs = 10;

QByteArray sineWave(int frequencyHz, int ticks)
{
    const int frames = static_cast<int>(std::lround(ticks * double(kSampleRate) / kTicksPerSecond));
    QByteArray pcm(frames * static_cast<int>(sizeof(qint16)), Qt::Uninitialized);
    auto* samples = reinterpret_cast<qint16*>(pcm.data());
    const double step = 2 * std::numbers::pi * frequencyHz / kSampleRate;
    for (int i = 0; i < frames; ++i) {
        const double ramp = std::min({1.0, double(i) / kRampFrames, double(frames - 1 - i) / kRampFrames});
        samples[i] = static_cast<qint16>(std::lround(kAmplitude * ramp * std::sin(step * i)));
    }
    return pcm;
}

} // namespace

ToneOutput* ToneOutput::instance()
{
    static QPointer<ToneOutput> output;
    if (!output && QCoreApplication::instance())
        output = new ToneOutput(QCoreApplication::instance());
    return output;
}

ToneOutput::ToneOutput(QObject* parent) : QObject(parent)
{
    format_.setSampleRate(kSampleRate);
    format_.setChannelCount(1);
    format_.setSampleFormat(QAudioFormat::Int16);
    feeder_.setInterval(kFeedIntervalMs);
    connect(&feeder_, &QTimer::timeout, this, &ToneOutput::feed);
}

ToneOutput::~ToneOutput() = default;

void ToneOutput::play(int frequencyHz, int ticks)
{
    if (ticks <= 0 || !open())
        return;
    pending_.append(sineWave(frequencyHz, ticks));
    feed();
}

// Opens the default output once; a machine without one (or one that refuses
// the format) makes every later tone silent.
bool ToneOutput::open()
{
    if (device_)
        return true;
    if (unavailable_)
        return false;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull() || !output.isFormatSupported(format_)) {
        unavailable_ = true;
        return false;
    }
    sink_ = std::make_unique<QAudioSink>(output, format_);
    device_ = sink_->start();
    if (!device_ || sink_->error() != QAudio::NoError) {
        sink_.reset();
        unavailable_ = true;
        return false;
    }
    return true;
}

// Writes as much of the queue as the device takes now; the timer brings the rest.
void ToneOutput::feed()
{
    if (sink_ && sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
        // The output went away (device unplugged, sound server gone): stay silent.
        pending_.clear();
        device_.clear();
        sink_.reset();
        unavailable_ = true;
    }
    while (!pending_.isEmpty() && device_) {
        qint64 room = std::min<qint64>(sink_->bytesFree(), pending_.size());
        room -= room % format_.bytesPerFrame();
        const qint64 written = room > 0 ? device_->write(pending_.constData(), room) : 0;
        if (written <= 0)
            break;
        pending_.remove(0, written);
    }
    if (pending_.isEmpty() || !device_)
        feeder_.stop();
    else if (!feeder_.isActive())
        feeder_.start();
}

} // namespace vz::os::sound
