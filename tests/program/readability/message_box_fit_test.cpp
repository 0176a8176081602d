// The message boxes read whole in the program's one face: the link's boxes,
// with the longest port and support numbers their texts take, and a box of
// the longest text the panel shows.
#include "message_box_fit.h"

#include "core/program_info.h"
#include "link/link_messages.h"
#include "ui/window_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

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

} // namespace
