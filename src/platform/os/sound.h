#pragma once
// Sounds and tones. Both start and return at once; without an audio output
// they do nothing, quietly. Tests switch a Recorder on to see what sounded.
#include <filesystem>
#include <vector>

namespace vz::os::sound {

// A tone's length is counted in clock ticks of 1/18.2 second.
inline constexpr double kTicksPerSecond = 18.2;

struct Tone {
    int frequencyHz = 0;
    int ticks = 0;
    bool operator==(const Tone&) const = default;
};

// Starts playing a .wav file without waiting for it. False when the file does
// not exist or there is no audio output: then nothing happens.
bool play(const std::filesystem::path& wavFile);

// Sounds a tone of `frequencyHz` for `ticks` ticks. Tones sound one after the
// other in the order of the calls; the caller never waits for them.
void tone(int frequencyHz, int ticks);

// Two short tones, 1000 Hz then 2000 Hz: a save, a delete or a search succeeded.
void confirmTones();
// Two short tones, 2000 Hz then 1000 Hz: a cancel undid a reserved record.
void undoTones();

// The system's warning beep: a field refused what was typed, a page move
// went past the first or the last page.
void beep();

// While a Recorder lives, tones and sounds are recorded in order instead of
// reaching the audio output. One at a time.
class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<Tone> tones() const;
    // How many warning beeps sounded.
    int beeps() const;
    // The .wav files that play() started (only files that exist).
    std::vector<std::filesystem::path> sounds() const;
};

} // namespace vz::os::sound
