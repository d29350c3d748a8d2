#include "app/layout/chime.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <numbers>
#include <vector>

namespace vz::app {
namespace {

struct Note {
    double frequency;
    double start; // seconds
};

// E5 then A5, each ringing out with its octave overtone.
constexpr Note kNotes[] = {{659.25, 0.0}, {880.0, 0.18}};
constexpr double kLength = 0.9;
constexpr double kDecay = 5.0; // per second

std::vector<qint16> samples()
{
    const int count = static_cast<int>(kLength * kChimeSampleRate);
    std::vector<qint16> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kChimeSampleRate;
        double value = 0;
        for (const Note& note : kNotes) {
            if (t < note.start)
                continue;
            const double local = t - note.start;
            const double phase = 2 * std::numbers::pi * note.frequency * local;
            const double attack = std::min(1.0, local / 0.005); // no click at the onset
            value += attack * std::exp(-kDecay * local) * (0.7 * std::sin(phase) + 0.3 * std::sin(2 * phase));
        }
        const double fadeOut = std::min(1.0, (kLength - t) / 0.05);
        out[static_cast<std::size_t>(i)] = static_cast<qint16>(std::lround(value * fadeOut * 0.4 * 32767));
    }
    return out;
}

} // namespace

QByteArray chimeWav()
{
    const std::vector<qint16> pcm = samples();
    const auto dataBytes = static_cast<quint32>(pcm.size() * sizeof(qint16));
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto tag = [&out](const char (&id)[5]) { out.writeRawData(id, 4); };
    tag("RIFF");
    out << quint32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    out << quint32(16) << quint16(1) /* PCM */ << quint16(1) /* mono */ << quint32(kChimeSampleRate)
        << quint32(kChimeSampleRate * 2) << quint16(2) << quint16(16);
    tag("data");
    out << dataBytes;
    for (const qint16 sample : pcm)
        out << sample;
    return wav;
}

} // namespace vz::app
