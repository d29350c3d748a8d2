#pragma once
// Scripting of every box and picker the program shows, for tests: while a
// BoxScript lives, no real box opens; each box is recorded (kind, text, title)
// and takes its answer from the queue. An empty queue answers No / Cancel.
#include <QString>
#include <deque>
#include <vector>

namespace vz::gui {

enum class BoxKind { Info, Alert, Stop, YesNo, Get, Meter, OpenFile, Folder };

struct ShownBox {
    BoxKind kind;
    QString text;  // the message, prompt or mask
    QString title;
    bool operator==(const ShownBox&) const = default;
};

struct BoxAnswer {
    bool ok = false; // Yes / Ok / a file chosen
    QString text;    // the edit of MSGGET, the file or folder picked; null: not given
};

class BoxScript {
public:
    BoxScript();
    ~BoxScript();
    BoxScript(const BoxScript&) = delete;
    BoxScript& operator=(const BoxScript&) = delete;

    BoxScript& yes() { return push({true, {}}); }
    BoxScript& no() { return push({false, {}}); }
    // Ok, with the edit (MSGGET) or the path (pickers) when given.
    BoxScript& ok(const QString& text = QString()) { return push({true, text}); }
    BoxScript& cancel() { return push({false, {}}); }

    const std::vector<ShownBox>& shown() const { return shown_; }
    std::size_t pending() const { return answers_.size(); }
    void clearShown() { shown_.clear(); }

    // The active script, or nullptr when boxes open for real.
    static BoxScript* active();
    // Records a box; the answer when it asks one.
    BoxAnswer record(BoxKind kind, const QString& text, const QString& title, bool asks);

private:
    BoxScript& push(BoxAnswer answer);

    std::deque<BoxAnswer> answers_;
    std::vector<ShownBox> shown_;
    BoxScript* previous_;
};

} // namespace vz::gui
