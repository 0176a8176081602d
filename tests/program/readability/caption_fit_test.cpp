// Every caption of every window can be read at the window's design size: over
// every registered window (the main window and the dialogs among them), each
// shown label, button, option, check box and frame title fits its control in
// the window face, the control lies inside its container, and it covers no
// other shown control.
#include "window_walk.h"

#include "settings_spread.h"
#include "ui/picture.h"
#include "ui/window_font.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString nameOf(const QWidget& w)
{
    const QWidget* parent = w.parentWidget();
    if (parent == nullptr || parent->isWindow())
        return w.objectName();
    return parent->objectName() + QLatin1Char('/') + w.objectName();
}

// Why the caption does not fit the room it is drawn in, or nothing. Across:
// its advance. Down: one line must keep all its ink (a line box a pixel short
// of the face's full height cuts nothing); more lines need their full height.
QString textFault(const QFontMetrics& metrics, const QString& text, const QRect& room, int flags)
{
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags, text);
    bool fits = needed.width() <= room.width();
    if (needed.height() > metrics.lineSpacing() + metrics.height() / 2) {
        fits = fits && needed.height() <= room.height();
    } else {
        int top = 0;
        if ((flags & Qt::AlignVCenter) != 0)
            top = (room.height() - metrics.height()) / 2;
        else if ((flags & Qt::AlignBottom) != 0)
            top = room.height() - metrics.height();
        QString shown = text;
        shown.remove(QLatin1Char('&'));
        const QRect ink = metrics.tightBoundingRect(shown).translated(0, top + metrics.ascent());
        fits = fits && (shown.trimmed().isEmpty() || (ink.top() >= 0 && ink.bottom() < room.height()));
    }
    if (fits)
        return {};
    return QStringLiteral("\"%1\" needs %2x%3 pixels, has %4x%5")
        .arg(text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

QString labelFault(const QLabel& label)
{
    const QString text = label.text();
    if (text.isEmpty() || label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return {};
    const QFontMetrics metrics(label.font());
    QRect room = label.contentsRect();
    const int margin = label.margin();
    room.adjust(margin, margin, -margin, -margin);
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0 && (label.alignment() & (Qt::AlignLeft | Qt::AlignRight)) != 0)
        room.setWidth(room.width() - indent);
    int flags = static_cast<int>(label.alignment());
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    // A label shows an ampersand as written unless it names a buddy.
    if (label.buddy() != nullptr)
        flags |= Qt::TextShowMnemonic;
    return textFault(metrics, text, room, flags);
}

QString buttonFault(const QAbstractButton& button)
{
    const QString text = button.text();
    if (text.isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(&button) != nullptr)
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(&button) != nullptr)
        contents = QStyle::SE_CheckBoxContents;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    return textFault(QFontMetrics(button.font()), text, room, Qt::TextShowMnemonic | Qt::AlignLeft);
}

QString frameTitleFault(const QGroupBox& box)
{
    if (box.title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box.alignment();
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    if (box.rect().contains(label))
        return {};
    return QStringLiteral("title \"%1\" needs %2, the frame is %3")
        .arg(box.title(), describe(label), describe(box.rect()));
}

// What the control shows, in its container's coordinates: a label the ink of
// its text where its alignment puts it (a label's box may run into its
// neighbour as long as its text does not), an option or check box its
// indicator and caption, any other control all of it.
QRect occupied(const QWidget& w)
{
    if (const auto* label = qobject_cast<const QLabel*>(&w); label != nullptr && !label->text().isEmpty()) {
        int flags = static_cast<int>(label->alignment());
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
        const QFontMetrics metrics(label->font());
        QRect text = metrics.boundingRect(label->contentsRect(), flags, label->text());
        if (text.height() < 2 * metrics.lineSpacing())
            text = metrics.tightBoundingRect(label->text()).translated(text.left(), text.top() + metrics.ascent());
        return text.intersected(label->rect()).translated(w.pos());
    }
    const auto* button = qobject_cast<const QAbstractButton*>(&w);
    const bool radio = qobject_cast<const QRadioButton*>(&w) != nullptr;
    if (button != nullptr && (radio || qobject_cast<const QCheckBox*>(&w) != nullptr)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        const QFontMetrics metrics(button->font());
        const int advance = metrics.size(Qt::TextShowMnemonic, button->text()).width();
        const int indicator = button->style()->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &option, button);
        const int height = std::min(w.height(), std::max(metrics.height(), indicator));
        return QRect(0, (w.height() - height) / 2, contents.left() + advance, height)
            .intersected(w.rect())
            .translated(w.pos());
    }
    return w.geometry();
}

// A label, button, option, check box or frame with a caption. A button
// without one is a part of a control made of controls (the arrows of an
// up-down control).
bool captioned(const QWidget& w)
{
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return !label->text().trimmed().isEmpty();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        return !button->text().isEmpty();
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        return !box->title().isEmpty();
    return false;
}

QString captionFault(const QWidget& w)
{
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return labelFault(*label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        return buttonFault(*button);
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        return frameTitleFault(*box);
    return {};
}

// A label that shows nothing now (a value not filled in yet) covers nothing.
bool blank(const QWidget& w)
{
    const auto* label = qobject_cast<const QLabel*>(&w);
    return label != nullptr && label->text().trimmed().isEmpty() && label->pixmap().isNull();
}

bool shown(const QWidget& w, const QWidget& window)
{
    return !w.isWindow() && w.isVisibleTo(&window);
}

// Every fault of the window's shown captioned controls, one line each.
std::vector<std::string> readabilityFaults(const ui::Form& window)
{
    std::vector<std::string> faults;
    auto fault = [&](const QWidget& w, const QString& what) {
        faults.push_back((QString::fromLatin1(window.formName()) + QLatin1Char(' ') + nameOf(w) + QStringLiteral(": ") +
                          what)
                             .toStdString());
    };
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!captioned(*w) || !shown(*w, window))
            continue;
        const QWidget* parent = w->parentWidget();
        if (const QString why = captionFault(*w); !why.isEmpty())
            fault(*w, why);
        if (!parent->rect().contains(occupied(*w)))
            fault(*w, QStringLiteral("at %1, outside its container's %2").arg(describe(occupied(*w)), describe(parent->rect())));
        for (const QObject* child : parent->children()) {
            const auto* other = qobject_cast<const QWidget*>(child);
            if (other == nullptr || other == w || !shown(*other, window) || blank(*other))
                continue;
            // Two captioned controls are one pair: report it once.
            if (captioned(*other) && std::less<const QWidget*>{}(other, w))
                continue;
            // A picture under the control holding all of it is the ground it
            // is placed on (the live displays' plot lies under their controls).
            if (qobject_cast<const ui::Picture*>(other) != nullptr && other->geometry().contains(w->geometry()) &&
                parent->children().indexOf(const_cast<QWidget*>(other)) < parent->children().indexOf(const_cast<QWidget*>(w)))
                continue;
            // Adjoining controls may share their edge line: the layouts put
            // neighbouring buttons one twips step into each other.
            QRect mine = occupied(*w);
            // Two texts side by side keep a gap, or they read as one
            // ("-10dB0dB").
            if (qobject_cast<const QLabel*>(w) != nullptr && qobject_cast<const QLabel*>(other) != nullptr)
                mine.adjust(-2, 0, 2, 0);
            const QRect covered = mine.intersected(occupied(*other));
            if (covered.width() > 1 && covered.height() > 1)
                fault(*w, QStringLiteral("at %1 covers %2 at %3")
                              .arg(describe(occupied(*w)), other->objectName(), describe(occupied(*other))));
        }
    }
    return faults;
}

TEST(CaptionFit, TheWindowFaceIsInstalled)
{
    EXPECT_TRUE(ui::fontFamilyInstalled(ui::kWindowFontFamily))
        << "The window face \"" << ui::kWindowFontFamily
        << "\" is not installed: install the Debian package fonts-liberation (scripts/setup.sh does). "
           "Without it the windows' captions are set in a wider stand-in face and do not fit.";
}

class CaptionFitUnder : public ::testing::TestWithParam<size_t> {};

TEST_P(CaptionFitUnder, EveryCaptionOfEveryWindowFitsItsControlAndCoversNoOther)
{
    ASSERT_TRUE(ui::fontFamilyInstalled(ui::kWindowFontFamily))
        << "The window face \"" << ui::kWindowFontFamily
        << "\" is not installed (Debian package fonts-liberation): the fit cannot be measured.";
    // Each fault once, with the settings it was found under.
    std::map<std::string, std::set<std::string>> faults;
    std::set<std::string> windows;
    walkEveryWindow(GetParam(), [&](ui::Form& window, const std::string& settings) {
        windows.insert(window.formName());
        for (const std::string& fault : readabilityFaults(window))
            faults[fault].insert(settings);
    });
    std::ostringstream list;
    for (const auto& [fault, settings] : faults)
        list << "\n  " << fault << " (" << *settings.begin() << ")";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << list.str();
    // The walk reached the windows of every family, the main window and the dialogs.
    for (const char* name : {"RavazaControl", "CtlLPF", "CtlEq", "CtlLCE", "Ctl1CH", "CtlSIF", "CtlHiRes", "DSPSetup"})
        EXPECT_TRUE(windows.count(name) != 0) << name;
}

INSTANTIATE_TEST_SUITE_P(SpreadRows, CaptionFitUnder, ::testing::ValuesIn(spreadRowIndexes()),
    [](const ::testing::TestParamInfo<size_t>& info) { return "Row" + std::to_string(info.param); });

} // namespace
