// The busy pointer is one state, hourglass or default: the procedure that sets
// it and the one that clears it are often different, so it is not a stack.
#ifndef PANEL_UI_BUSY_H
#define PANEL_UI_BUSY_H

namespace ui {

void setBusyPointer(bool busy);
bool busyPointer();

// Puts the pointer back as it was when the guard was made, however the
// command it guards ends.
class PointerRestore {
public:
    PointerRestore() : was_(busyPointer()) {}
    ~PointerRestore() { setBusyPointer(was_); }
    PointerRestore(const PointerRestore&) = delete;
    PointerRestore& operator=(const PointerRestore&) = delete;

private:
    bool was_;
};

} // namespace ui

#endif
