#pragma once
// Generated sine tones on the default audio output, queued one after the
// other and fed to the device from the event loop, so no caller waits.
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QAudioSink;
class QIODevice;

namespace vz::os::sound {

class ToneOutput : public QObject {
public:
    // The program's one tone output; nullptr without a running application.
    static ToneOutput* instance();

    ~ToneOutput() override;
    void play(int frequencyHz, int ticks);

private:
    explicit ToneOutput(QObject* parent);
    bool open();
    void feed();

    std::unique_ptr<QAudioSink> sink_;
    QPointer<QIODevice> device_;
    QAudioFormat format_;
    QByteArray pending_;
    QTimer feeder_;
    bool unavailable_ = false;
};

} // namespace vz::os::sound
