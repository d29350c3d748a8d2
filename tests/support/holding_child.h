#pragma once
// Another process for tests of what two processes do on the same files: a
// forked child runs an action that takes something (an open, a lock) and
// keeps it until the test lets it go.
#include <functional>
#include <sys/types.h>

namespace vz::test {

// The child runs `action` at once; the constructor returns when the action
// has answered, so the hold has begun. The child then waits until release()
// or the object's death. An action that throws counts as not granted.
class HoldingChild {
public:
    explicit HoldingChild(const std::function<bool()>& action);
    ~HoldingChild();
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;
    bool granted() const { return granted_; }
    // Lets the child go and waits for it to end.
    void release();

private:
    pid_t pid_ = -1;
    int toChild_ = -1; // closing it lets the child go
    bool granted_ = false;
};

// Runs an action in a forked process and returns its result.
bool inChild(const std::function<bool()>& action);

} // namespace vz::test
