// Controls that behave as the panel's handlers assume:
//  - a scroll bar keeps two ends that may be reversed (the first end above the
//    second), runs its Change handler on a real change of value (from code, a
//    click on an arrow or the track, or the release of a drag) and its Scroll
//    handler while the thumb is dragged, never both for one step;
//  - an option group runs its Click handler when one of its buttons becomes
//    selected, and can deselect all of them;
//  - pressing a button from code runs its handler even when it is disabled;
//  - lists and combos are refilled without running their handlers.
#ifndef PANEL_UI_CONTROLS_H
#define PANEL_UI_CONTROLS_H

#include <QScrollBar>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QListWidget;
class QRadioButton;

namespace ui {

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    // The design range comes first, so no value is clamped to a range that is
    // about to change.
    ScrollBar(Qt::Orientation orientation, int minEnd, int maxEnd, QWidget* parent = nullptr);

    // The ends as given: Min is the value at the left (or top) end.
    int Min() const { return min_; }
    int Max() const { return max_; }
    void setRange2(int minEnd, int maxEnd);

    int Value() const;
    // Values beyond the ends are taken as the nearest end.
    void setValue2(int value);

    void setSmallChange(int step) { setSingleStep(step); }
    void setLargeChange(int step) { setPageStep(step); }

    std::function<void()> onChange;
    std::function<void()> onScroll;

private:
    int toValue(int position) const;
    int toPosition(int value) const;
    void positionChanged();
    void reportChange();

    int min_;
    int max_;
    int lastValue_;
    bool updating_ = false;
};

// A control array of option buttons; index is the array index.
class OptionGroup {
public:
    OptionGroup();
    ~OptionGroup();
    OptionGroup(const OptionGroup&) = delete;
    OptionGroup& operator=(const OptionGroup&) = delete;

    void add(int index, QRadioButton* button);
    QRadioButton* button(int index) const;
    // The selected index, or -1.
    int selected() const;
    // Selects a button; its Click handler runs when the selection changes.
    void select(int index);
    // Leaves every button unselected, running no handler.
    void clearAll();

    std::function<void(int index)> onClick;

private:
    QButtonGroup* group_;
};

// Runs the button's Click handler as a press would, also when the button is
// disabled (a disabled button ignores a real click).
void press(QAbstractButton& button);

// Replaces the entries without running any handler; nothing is selected after.
void refill(QComboBox& combo, const QStringList& entries);
void refill(QListWidget& list, const QStringList& entries);

} // namespace ui

#endif
