#pragma once
// The opening sound: a short two-note chime as a PCM WAV file image.
#include <QByteArray>

namespace vz::app {

inline constexpr int kChimeSampleRate = 22050;

// 16-bit mono PCM at kChimeSampleRate, about 0.9 s.
QByteArray chimeWav();

} // namespace vz::app
