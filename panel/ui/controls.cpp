#include "ui/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QRect>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace ui {

namespace {

// The style draws a focused scroll bar as any other, so the operator could not
// tell which slider the arrow keys move. The focused bar shows its thumb in the
// selection colour inside an outline of the same colour, as a blinking thumb
// marks it on other desktops.
class FocusShowingScrollBar : public QScrollBar {
public:
    FocusShowingScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        const QColor mark = palette().color(QPalette::Active, QPalette::Highlight);
        QPainter painter(this);
        painter.setPen(mark);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.fillRect(thumb.adjusted(2, 2, -2, -2), mark);
    }
};

} // namespace

ScrollBar::ScrollBar(Qt::Orientation orientation, int minEnd, int maxEnd, QWidget* parent, DragReports drag)
    : QWidget(parent), bar_(new FocusShowingScrollBar(orientation, this)), min_(minEnd), max_(maxEnd), lastValue_(minEnd),
      dragReports_(drag)
{
    // A QScrollBar takes no focus of its own; the panel's scroll bars are
    // stops of their window's tab order and answer keys.
    bar_->setFocusPolicy(Qt::StrongFocus);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(bar_);
    bar_->installEventFilter(this);
    {
        const QSignalBlocker block(bar_);
        bar_->setRange(0, std::abs(max_ - min_));
        bar_->setValue(0);
    }
    connect(bar_, &QScrollBar::valueChanged, this, [this] { positionChanged(); });
    connect(bar_, &QScrollBar::sliderReleased, this, [this] {
        // A drag ends in one Change, if the value moved at all.
        if (Value() != lastValue_) {
            lastValue_ = Value();
            if (onChange)
                onChange();
        }
    });
}

QSize ScrollBar::sizeHint() const
{
    return bar_->sizeHint();
}

QSize ScrollBar::minimumSizeHint() const
{
    return bar_->minimumSizeHint();
}

void ScrollBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    bar_->setGeometry(rect());
}

bool ScrollBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bar_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt's own keys depend on the orientation and the layout direction
        // (a horizontal bar's Left and Right can swap); these do not.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && keyStep(key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ScrollBar::keyStep(int key)
{
    const int position = bar_->value();
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        moveToPosition(position + bar_->singleStep());
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveToPosition(position - bar_->singleStep());
        return true;
    case Qt::Key_PageDown:
        moveToPosition(position + bar_->pageStep());
        return true;
    case Qt::Key_PageUp:
        moveToPosition(position - bar_->pageStep());
        return true;
    case Qt::Key_Home:
        moveToPosition(bar_->minimum());
        return true;
    case Qt::Key_End:
        moveToPosition(bar_->maximum());
        return true;
    default:
        return false;
    }
}

void ScrollBar::moveToPosition(int position)
{
    position = std::clamp(position, bar_->minimum(), bar_->maximum());
    if (position == bar_->value())
        return;
    settingFromCode_ = true;
    bar_->setValue(position); // runs positionChanged, a change
    settingFromCode_ = false;
}

void ScrollBar::setRange(int minEnd, int maxEnd)
{
    const int keep = Value();
    min_ = minEnd;
    max_ = maxEnd;
    {
        const QSignalBlocker block(bar_);
        bar_->setRange(0, std::abs(max_ - min_));
    }
    // A value outside the new range moves to the nearest end, and that is a change.
    setValue(keep);
}

int ScrollBar::toValue(int position) const
{
    return min_ <= max_ ? min_ + position : min_ - position;
}

int ScrollBar::toPosition(int value) const
{
    const int low = std::min(min_, max_);
    const int high = std::max(min_, max_);
    value = std::clamp(value, low, high);
    return min_ <= max_ ? value - min_ : min_ - value;
}

int ScrollBar::Value() const
{
    return toValue(bar_->value());
}

void ScrollBar::setValue(int value)
{
    const int position = toPosition(value);
    if (position != bar_->value()) {
        settingFromCode_ = true;
        bar_->setValue(position); // runs positionChanged
        settingFromCode_ = false;
        return;
    }
    // New ends may leave the position where it was while the value it stands
    // for moved; that is a change all the same.
    reportChange();
}

int ScrollBar::SmallChange() const
{
    return bar_->singleStep();
}

void ScrollBar::setSmallChange(int step)
{
    bar_->setSingleStep(step);
}

int ScrollBar::LargeChange() const
{
    return bar_->pageStep();
}

void ScrollBar::setLargeChange(int step)
{
    bar_->setPageStep(step);
}

void ScrollBar::positionChanged()
{
    // A value set from code is a change even while the thumb is held.
    if (bar_->isSliderDown() && !settingFromCode_) {
        if (dragReports_ == DragReports::ChangePerStep) {
            // This step is the change; the release has nothing left to report.
            lastValue_ = Value();
            if (onScroll)
                onScroll();
            else if (onChange)
                onChange();
            return;
        }
        if (onScroll)
            onScroll();
        return;
    }
    reportChange();
}

void ScrollBar::reportChange()
{
    // New ends move the position of an unchanged value: no change.
    if (Value() == lastValue_)
        return;
    lastValue_ = Value();
    if (onChange)
        onChange();
}

void drag(ScrollBar& bar, std::initializer_list<int> values)
{
    // The signals a drag makes the bar send: sliderPressed, then sliderMoved
    // with valueChanged for every step (the bar tracks the thumb), then
    // sliderReleased.
    QScrollBar& qt = *bar.bar_;
    qt.setSliderDown(true);
    for (const int value : values)
        qt.setSliderPosition(bar.toPosition(value));
    qt.setSliderDown(false);
}

namespace {

// An option group answers the keys as the platform's radio groups do. Only the
// selected option is a stop of the tab order (the first one while none is), so
// Tab enters the group at its selection and the next Tab leaves the group. An
// arrow key selects the next option of the group's round by the layout (see
// nextOption), not by the options' indexes, which some groups lay out bottom
// to top. The focus goes with it and its Click runs, as for a click.
class RadioButtonGroup : public QButtonGroup {
public:
    // The option that takes the focus from Tab.
    void updateTabStops()
    {
        QAbstractButton* stop = checkedButton();
        const std::vector<QAbstractButton*> options = inIndexOrder();
        if (stop == nullptr && !options.empty())
            stop = options.front();
        for (QAbstractButton* option : options)
            option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QButtonGroup::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* current = qobject_cast<QAbstractButton*>(watched);
        const bool arrow = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left ||
                           key->key() == Qt::Key_Up;
        if (!arrow || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || current == nullptr ||
            current->group() != this)
            return QButtonGroup::eventFilter(watched, event);
        if (QAbstractButton* next = nextOption(*current, key->key())) {
            next->setFocus(key->key() == Qt::Key_Right || key->key() == Qt::Key_Down ? Qt::TabFocusReason
                                                                                       : Qt::BacktabFocusReason);
            // May run a handler that unloads the window: nothing of the
            // group is touched after it.
            next->setChecked(true);
        }
        // A group with no other option to go to keeps the key from moving the
        // focus out of it.
        return true;
    }

private:
    static bool usable(const QAbstractButton& option)
    {
        return option.isEnabled() && option.isVisibleTo(option.window());
    }

    // The option an arrow key selects: the options stand in one round, by
    // columns for Up and Down (options whose horizontal extents overlap form
    // a column; columns from the left, each from the top) and by rows for
    // Left and Right (vertical extents; rows from the top, each from the
    // left). Down and Right take the next option of their round, Up and Left
    // the one before, so one key pressed again and again visits every shown,
    // enabled option once, whatever the group's shape and index order.
    QAbstractButton* nextOption(QAbstractButton& current, int key) const
    {
        const bool vertical = key == Qt::Key_Down || key == Qt::Key_Up;
        std::vector<Placed> round;
        for (QAbstractButton* option : inIndexOrder()) {
            if (option == &current || usable(*option))
                round.push_back(place(*option, vertical));
        }
        inLines(round);
        const auto at = std::find_if(round.begin(), round.end(),
                                     [&current](const Placed& p) { return p.option == &current; });
        if (round.size() < 2 || at == round.end())
            return nullptr;
        const auto index = static_cast<std::size_t>(at - round.begin());
        const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
        return round[(forward ? index + 1 : index + round.size() - 1) % round.size()].option;
    }

    // An option seen along the key's axis: `across` is its extent that forms
    // the lines (horizontal for columns), `along` its place inside a line.
    struct Placed {
        QAbstractButton* option;
        int acrossLow, acrossHigh, along, alongTie;
        int line = 0;
    };
    static Placed place(QAbstractButton& option, bool vertical)
    {
        const QRect r = placeOf(option);
        return vertical ? Placed{&option, r.left(), r.right(), r.top(), r.left()}
                        : Placed{&option, r.top(), r.bottom(), r.left(), r.top()};
    }

    // Sorts the options into the round: lines of overlapping extents in
    // order across, each line's options in order along it.
    static void inLines(std::vector<Placed>& round)
    {
        std::stable_sort(round.begin(), round.end(),
                         [](const Placed& a, const Placed& b) { return a.acrossLow < b.acrossLow; });
        int line = -1;
        int lineEnd = 0;
        for (Placed& p : round) {
            if (line < 0 || p.acrossLow > lineEnd) {
                ++line;
                lineEnd = p.acrossHigh;
            } else {
                lineEnd = std::max(lineEnd, p.acrossHigh);
            }
            p.line = line;
        }
        std::stable_sort(round.begin(), round.end(), [](const Placed& a, const Placed& b) {
            if (a.line != b.line)
                return a.line < b.line;
            if (a.along != b.along)
                return a.along < b.along;
            return a.alongTie < b.alongTie;
        });
    }

    static QRect placeOf(const QAbstractButton& option)
    {
        return QRect(option.mapTo(option.window(), QPoint(0, 0)), option.size());
    }

    std::vector<QAbstractButton*> inIndexOrder() const
    {
        std::vector<QAbstractButton*> options;
        for (QAbstractButton* option : buttons())
            options.push_back(option);
        std::sort(options.begin(), options.end(),
                  [this](QAbstractButton* a, QAbstractButton* b) { return id(a) < id(b); });
        return options;
    }
};

} // namespace

OptionGroup::OptionGroup() : group_(new RadioButtonGroup())
{
    group_->setExclusive(true);
    QObject::connect(group_, &QButtonGroup::idToggled, group_, [this](int id, bool checked) {
        if (checked) {
            static_cast<RadioButtonGroup*>(group_)->updateTabStops();
            if (onClick)
                onClick(id);
        }
    });
}

OptionGroup::~OptionGroup()
{
    delete group_;
}

void OptionGroup::add(int index, QRadioButton* button)
{
    // Exclusivity comes from the group, not from sharing a parent widget.
    button->setAutoExclusive(false);
    group_->addButton(button, index);
    button->installEventFilter(group_);
    static_cast<RadioButtonGroup*>(group_)->updateTabStops();
}

QRadioButton* OptionGroup::button(int index) const
{
    return static_cast<QRadioButton*>(group_->button(index));
}

int OptionGroup::selected() const
{
    return group_->checkedId();
}

void OptionGroup::select(int index)
{
    if (QRadioButton* b = button(index))
        b->setChecked(true);
}

void OptionGroup::clearAll()
{
    // An exclusive group refuses to leave every button unchecked.
    const QSignalBlocker block(group_);
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) {
        const QSignalBlocker blockButton(b);
        b->setChecked(false);
    }
    group_->setExclusive(true);
    static_cast<RadioButtonGroup*>(group_)->updateTabStops();
}

void press(QAbstractButton& button)
{
    emit button.clicked(button.isChecked());
}

void refill(QComboBox& combo, const QStringList& entries)
{
    const QSignalBlocker block(&combo);
    combo.clear();
    combo.addItems(entries);
    combo.setCurrentIndex(-1);
}

void refill(QListWidget& list, const QStringList& entries)
{
    const QSignalBlocker block(&list);
    list.clear();
    list.addItems(entries);
    list.setCurrentRow(-1);
}

} // namespace ui
