// The message boxes read whole in the program's one face: the link's boxes,
// with the longest port and support numbers their texts take, and a box of
// the longest text the panel shows.
#include "message_box_fit.h"

#include "core/program_info.h"
#include "link/link_messages.h"
#include "ui/window_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QScreen>
#include <QString>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

TEST(MessageBoxFit, TheLinksBoxesReadWholeInTheWindowFace)
{
    ASSERT_TRUE(ui::fontFamilyInstalled(ui::kWindowFontFamily));
    const QString title = program::title();
    const QString port = QStringLiteral("COM9");
    const QString phone = QStringLiteral("+1 (555) 0100-0199 extension 12345");
    const std::vector<ui::MessageBoxRequest> boxes = {
        linkmessages::commandFailed(title, port, 128),
        linkmessages::commandFailed(title, port, 232),
        linkmessages::firmwareUnreliable(title, port, phone),
        linkmessages::firmwareUnreliable(title, port, QString()),
        linkmessages::firmwareRequiresUpgrade(title),
        linkmessages::connectionLost(title),
        linkmessages::coefficientPacketFailed(title, port, 32767),
        linkmessages::synthesisFailed(title, port),
    };
    std::ostringstream faults;
    for (const ui::MessageBoxRequest& box : boxes) {
        for (const std::string& fault : messageBoxFaults(box))
            faults << "\n  " << fault;
    }
    EXPECT_TRUE(faults.str().empty()) << faults.str();
}

// The check itself: a box whose text the face cannot show whole on the
// screen is found out, and a box out of the face is too.
TEST(MessageBoxFit, ABoxThatCannotShowItsTextIsFoundOut)
{
    const ui::MessageBoxRequest unbroken{QStringLiteral("Unbroken"), QString(400, QLatin1Char('W')),
                                         ui::MessageButtons::Ok, ui::MessageIcon::Warning};
    EXPECT_FALSE(messageBoxFaults(unbroken).empty());

    const QFont before = QApplication::font();
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPixelSize(14);
    QApplication::setFont(wide);
    const ui::MessageBoxRequest plain{QStringLiteral("Plain"), QStringLiteral("Text"), ui::MessageButtons::Ok,
                                      ui::MessageIcon::None};
    EXPECT_FALSE(messageBoxFaults(plain).empty());
    QApplication::setFont(before);
    EXPECT_TRUE(messageBoxFaults(plain).empty());
}

// The box as Qt lays it out by itself, under a one-letter title: what the
// widened box is compared with.
void fillAsQtAlone(QMessageBox& box, const ui::MessageBoxRequest& request)
{
    box.setWindowTitle(QStringLiteral("T"));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(request.text).replace(u'\r', u'\n'));
    box.setIcon(request.icon == ui::MessageIcon::Information ? QMessageBox::Information
                : request.icon == ui::MessageIcon::Warning   ? QMessageBox::Warning
                                                              : QMessageBox::NoIcon);
    if (request.buttons == ui::MessageButtons::YesNo) {
        box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
    } else {
        box.addButton(QMessageBox::Ok);
    }
}

// A window manager writes the title in the desktop's bold face at 8 points
// (DejaVu Sans Bold on Debian) and keeps about 120 px of its bar for the
// window's icon and buttons; a box narrower than that shows its title cut.
TEST(MessageBoxFit, ABoxIsWideEnoughForItsWholeTitleInATitleBar)
{
    QFont barFace(QStringLiteral("DejaVu Sans"));
    barFace.setBold(true);
    barFace.setPointSize(8);
    ASSERT_EQ(QFontInfo(barFace).family(), QStringLiteral("DejaVu Sans"));
    const QString title = program::title();
    struct Case {
        const char* what;
        ui::MessageBoxRequest request;
    };
    const Case cases[] = {
        {"About", {QStringLiteral("About ") + title + QStringLiteral(" Ravaza Control Panel"),
                   title + QStringLiteral(" Ravaza Control Panel Version 11.26.0\rFirmware Version Unknown"),
                   ui::MessageButtons::Ok, ui::MessageIcon::Information}},
        {"unavailable port", {QStringLiteral("Invalid/Unavailable for Local ") + title + QStringLiteral(" Connection"),
                              QStringLiteral("COM1 is either invalid or unavailable. Please select another port "
                                             "for the ") + title,
                              ui::MessageButtons::Ok, ui::MessageIcon::Warning}},
        {"short text, no icon", {QStringLiteral("A Title Far Longer Than The Text Of Its Box"), QStringLiteral("OK?"),
                                 ui::MessageButtons::YesNo, ui::MessageIcon::None}},
        {"a title wider than the screen", {QString(300, QLatin1Char('W')), QStringLiteral("Text"),
                                           ui::MessageButtons::Ok, ui::MessageIcon::Warning}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMessageBox box;
        ui::fillMessageBox(box, c.request);
        box.show();
        const int screen = box.screen()->availableGeometry().width();
        const int needed = static_cast<int>(std::ceil(QFontMetricsF(barFace).horizontalAdvance(c.request.title))) + 120;
        EXPECT_GE(box.width(), std::min(needed, screen));
        EXPECT_LE(box.width(), screen);
        // Widened, it still shows its whole text, on the screen with its frame,
        // and its text, icon and buttons stand where they stand in the same
        // box under a title that needs no widening, its height the same.
        if (needed < screen) {
            EXPECT_TRUE(messageBoxFaults(c.request).empty());
            QMessageBox narrow;
            fillAsQtAlone(narrow, c.request);
            narrow.show();
            EXPECT_EQ(box.height(), narrow.height());
            for (const char* part : {"qt_msgbox_label", "qt_msgboxex_icon_label", "qt_msgbox_buttonbox"}) {
                const auto* wide = box.findChild<QWidget*>(QLatin1String(part));
                const auto* plain = narrow.findChild<QWidget*>(QLatin1String(part));
                ASSERT_TRUE(wide != nullptr && plain != nullptr) << part;
                EXPECT_EQ(wide->pos(), plain->pos()) << part;
            }
            narrow.hide();
        }
        box.hide();
    }
}

} // namespace
