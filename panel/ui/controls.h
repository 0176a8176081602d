// Controls that behave as the panel's handlers assume:
//  - a scroll bar keeps two ends that may be reversed (the first end above the
//    second), runs its Change handler on a real change of value (from code, a
//    key, a click on an arrow or the track, or the release of a drag) and its
//    Scroll handler while the thumb is dragged, never both for one step; it
//    takes the focus and answers the arrow, page, Home and End keys;
//  - an option group runs its Click handler when one of its buttons becomes
//    selected, and can deselect all of them; from the keyboard it is a radio
//    group: Tab enters it at the selected option, an arrow key selects the
//    next one (running its Click), Tab leaves it;
//  - pressing a button from code runs its handler even when it is disabled;
//  - lists and combos are refilled without running their handlers.
#ifndef PANEL_UI_CONTROLS_H
#define PANEL_UI_CONTROLS_H

#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QListWidget;
class QRadioButton;
class QScrollBar;

namespace ui {

// What a drag of the thumb runs.
enum class DragReports {
    // Scroll for every step, then one Change at the release when the value
    // ended elsewhere than where the drag began.
    ScrollThenChange,
    // Every step is a change: Scroll runs for it (a window whose Scroll
    // handler runs its Change handler connects it), or Change itself when no
    // Scroll handler is connected; the release runs nothing more.
    ChangePerStep,
};

// A scroll bar as the handlers see it: a widget holding the bar, which fills
// it, so it is placed, shown and enabled like any control. Its numbers are
// only these, in the window's own units; the bar's own position (counted from
// 0 at the Min end) stays inside, so nobody reads one for the other.
//
// It takes the focus from the Tab key and a click (the focus rests on the bar
// inside, its focus proxy), and shows it: the focused bar's thumb is filled
// with the selection colour and the bar outlined in it. Keys, whatever the orientation and the order of
// the ends: Right and Down step towards the Max end by SmallChange, Left and
// Up back towards the Min end; PageDown and PageUp the same by LargeChange;
// Home goes to the Min end, End to the Max end. A key that moves the value is
// a change like a value set from code. Other keys (Enter, Esc, F1) go on to
// the window.
class ScrollBar : public QWidget {
    Q_OBJECT
public:
    // The design range comes first, so no value is clamped to a range that is
    // about to change.
    ScrollBar(Qt::Orientation orientation, int minEnd, int maxEnd, QWidget* parent = nullptr,
              DragReports drag = DragReports::ScrollThenChange);

    DragReports dragReports() const { return dragReports_; }

    // The ends as given: Min is the value at the left (or top) end.
    int Min() const { return min_; }
    int Max() const { return max_; }
    // New ends; a value beyond them moves to the nearest end, and that is a
    // change.
    void setRange(int minEnd, int maxEnd);

    int Value() const;
    // Values beyond the ends are taken as the nearest end. A real change runs
    // Change, also while the operator drags the thumb.
    void setValue(int value);

    // What an arrow click (SmallChange) and a click on the track (LargeChange)
    // move the value by.
    int SmallChange() const;
    void setSmallChange(int step);
    int LargeChange() const;
    void setLargeChange(int step);

    std::function<void()> onChange;
    std::function<void()> onScroll;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void drag(ScrollBar& bar, std::initializer_list<int> values);

    // The key's move of the bar's position, true when the key is one of ours.
    bool keyStep(int key);
    void moveToPosition(int position);
    int toValue(int position) const;
    int toPosition(int value) const;
    void positionChanged();
    void reportChange();

    QScrollBar* bar_;
    int min_;
    int max_;
    int lastValue_;
    bool settingFromCode_ = false;
    DragReports dragReports_;
};

// A drag of the thumb with the mouse, as the bar reports one: pressed, moved
// through values in turn (the window's units), released. Tests drag with it;
// each move that changes the value runs what the bar's DragReports says.
void drag(ScrollBar& bar, std::initializer_list<int> values);

// A control array of option buttons; index is the array index. Only the
// selected option (the first while none is) is a stop of the tab order. The
// arrow keys go round the shown, enabled options by their places: Down
// selects the next option below in the same column (options whose horizontal
// extents overlap), from a column's bottom the top of the next column to the
// right, from the last column's bottom the first column's top; Up goes the
// same round backwards. Right and Left do the same by rows (vertical
// extents): from a row's end the first option of the next row down. So one
// arrow key pressed again and again visits every usable option once before it
// comes back. The focus moves with the selection.
class OptionGroup {
public:
    OptionGroup();
    ~OptionGroup();
    OptionGroup(const OptionGroup&) = delete;
    OptionGroup& operator=(const OptionGroup&) = delete;

    void add(int index, QRadioButton* button);
    // The option itself, for its caption, place, visibility and the
    // operator's click. Checking it is selecting it (its Click runs); Qt
    // refuses to uncheck the selected one, so deselecting is clearAll's.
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
