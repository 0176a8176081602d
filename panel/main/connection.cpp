#include "main/connection.h"

#include "core/process_state.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/link_indicators.h"
#include "core/program_info.h"
#include "link/unit_status.h"
#include "main/ravaza_control.h"
#include "link/display_windows.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "link/link_busy.h"
#include "ui/error_trap.h"
#include "ui/form.h"
#include "ui/trapped_connection.h"
#include "ui/message_box.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

constexpr int16_t kQueueSize = 4096;
constexpr int16_t kStatusTimeout = 2;  // seconds, for the connect-time status read
constexpr char kPictureTag[] = "Tag";

// The port's menu caption, which the boxes name it by.
QString portCaption()
{
    return ComSelectCaption(Settings.LocalPortIndex);
}

// "COM", the first character of the port number, and a zero byte: only COM1
// to COM9 can be named, so port 10 opens COM1.
std::array<char, 5> deviceName(int16_t portIndex)
{
    const QString digits = QString::number(portIndex);
    return {'C', 'O', 'M', digits.at(0).toLatin1(), '\0'};
}

void showUnavailableBox()
{
    const QString title = program::title();
    ui::messageBox(QStringLiteral("Invalid/Unavailable for Local ") + title + QStringLiteral(" Connection"),
                   portCaption() + QStringLiteral(" is either invalid or unavailable. ") +
                       QStringLiteral("Please select another port for the ") + title,
                   ui::MessageButtons::Ok, ui::MessageIcon::Warning);
}

void showUnableToConfigureBox()
{
    ui::messageBox(QStringLiteral("Unable to Configure COM Port"),
                   QStringLiteral("Unable to configure ") + portCaption() + QStringLiteral(".  Please select another port."),
                   ui::MessageButtons::Ok, ui::MessageIcon::Warning);
}

// The live displays are hidden after a connection; one that is not loaded is
// loaded hidden by this, as touching it would. Nothing while no such window
// has been built.
void hideDisplay(const char* name)
{
    if (ui::Form* display = ui::Windows::load(name))
        display->hide();
}

void setPictureFrame(RavazaControl& main, const QString& key, const QString& frame)
{
    ui::Picture& picture = *main.InfoPicture;
    const QImage image = ThrobbingBits(key);
    picture.clear();
    QPainter painter(&picture.image());
    painter.drawImage(QRect(QPoint(0, 0), picture.image().size()), image);
    painter.end();
    picture.update();
    picture.setProperty(kPictureTag, frame);
}

void setStatusText(RavazaControl& main, const QString& text)
{
    main.InfoLabel->setText(text);
    main.InfoPicture->setToolTip(text);
}

// The question asked before a port or speed change closes the link. True when
// the change may go ahead.
bool mayDisconnectFor(const QString& title, const QString& what)
{
    if (Link.PortOpen != -1)
        return true;
    const ui::MessageAnswer answer = ui::messageBox(
        title,
        QStringLiteral("Changing the ") + what + QStringLiteral(" will disconnect the current session.") +
            QStringLiteral("  To ") + QStringLiteral("connect using the new ") + what +
            QStringLiteral(" setting use the 'Connect to ") + program::title() +
            QStringLiteral("' menu option under the 'Settings' menu."),
        ui::MessageButtons::OkCancel, ui::MessageIcon::None);
    if (answer == ui::MessageAnswer::Cancel)
        return false;
    DisconnectVELQ();
    return true;
}

// Stores a menu choice and moves the menu's check mark to it.
template <class Items>
void storeChoice(int16_t& setting, Items& items, int16_t index)
{
    setting = index;
    for (int i = Items::low; i <= Items::high; ++i)
        items(i)->setChecked(false);
    items(index)->setChecked(true);
}

// The status pictures: a nine-pin connector with its cable; in the five
// connection frames a pulse runs along the cable, the no-port picture shows
// the connector greyed and crossed out.
QImage connectorPicture(int litPulse, bool connected)
{
    constexpr int kSize = 32;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = connected ? QColor(0, 0, 128) : QColor(128, 128, 128);
    QPainterPath shell;
    shell.moveTo(3, 9);
    shell.lineTo(15, 9);
    shell.lineTo(13, 23);
    shell.lineTo(5, 23);
    shell.closeSubpath();
    p.fillPath(shell, body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    for (int pin = 0; pin < 5; ++pin)
        p.drawEllipse(QPointF(5.5 + pin * 1.8, 13), 0.8, 0.8);
    for (int pin = 0; pin < 4; ++pin)
        p.drawEllipse(QPointF(6.4 + pin * 1.8, 18), 0.8, 0.8);
    p.setPen(QPen(body, 2));
    p.drawLine(15, 16, 30, 16);
    if (connected) {
        for (int pulse = 1; pulse <= 5; ++pulse) {
            p.setPen(Qt::NoPen);
            p.setBrush(pulse == litPulse ? QColor(0, 220, 0) : QColor(0, 96, 0));
            p.drawEllipse(QPointF(15.5 + 2.8 * pulse, 16), pulse == litPulse ? 2.2 : 1.2,
                          pulse == litPulse ? 2.2 : 1.2);
        }
    } else {
        p.setPen(QPen(QColor(220, 0, 0), 3));
        p.drawLine(6, 6, 26, 26);
        p.drawLine(26, 6, 6, 26);
    }
    p.end();
    return image;
}

} // namespace

QImage ThrobbingBits(const QString& key)
{
    if (key == QLatin1String("NoCOM"))
        return connectorPicture(0, false);
    for (int frame = 1; frame <= 5; ++frame) {
        if (key == QStringLiteral("COMconnect%1").arg(frame))
            return connectorPicture(frame, true);
    }
    return {};
}

QString infoPictureTag(const RavazaControl& main)
{
    return main.InfoPicture->property(kPictureTag).toString();
}

void InitComPort(RavazaControl& main)
{
    // No poll tick may talk to the unit while it is being connected, not even
    // from the event loop of one of the boxes below.
    LinkBusy busy;
    ui::ErrorTrap trap(QStringLiteral("InitComPort"));

    // Applies and sends the DSP setup, restarts polling and returns to the
    // level meters: the last steps of every attempt, whatever its outcome.
    const auto finishAttempt = [&](bool connected) {
        if (!connected)
            trap.run([] {
                int16_t timeout = kStatusTimeout;
                GrabInitialVELQStatus(timeout);
            });
        trap.run([] { ApplyDSPSetup(1); });
        if (connected)
            trap.run([] { Link.LinkInitialised = -1; });
        trap.run([&] { main.BargraphTimer->start(); });
        trap.run([] { Panel.DisplayMode = 0; });
        if (connected) {
            trap.run([] { hideDisplay(kAnalyzerWindow); });
            trap.run([] { hideDisplay(kCoefDisplayWindow); });
        }
    };

    // 1.-2. Any link closed, polling off, the status "being opened".
    trap.run([] { Link.LinkInitialised = 0; });
    trap.run([] { DisconnectVELQ(); });
    trap.run([&] { main.BargraphTimer->stop(); });
    trap.run([] {
        for (int word : {1, 2, 5, 6})
            Unit.MeterLevels(word) = 0;
    });
    trap.run([] { setConnectionStatus(kStatusLinkUp); });

    // 3.-5. Open the port; no reply is outstanding on a fresh port.
    trap.run([] {
        const std::array<char, 5> name = deviceName(Settings.LocalPortIndex);
        Link.PortId = velq::lib().OpenComm(name.data(), kQueueSize, kQueueSize);
    });
    trap.run([] {
        Link.PollReplyPending = 0;
        Link.PollReplyLength = 0;
    });
    if (Link.PortId < 0) {
        trap.run([] { showUnavailableBox(); });
        trap.run([] { setConnectionStatus(kStatusPortClosed); });
        finishAttempt(false);
        return;
    }

    // 6.-7. Empty queues (transmit first), then 8N1 at the chosen speed with DTR on.
    trap.run([] {
        velq::lib().FlushComm(Link.PortId, 0);
        velq::lib().FlushComm(Link.PortId, 1);
    });
    int16_t configured = 0;
    trap.run([&] {
        int16_t dtrOn = -1;
        configured = SetComPortState(dtrOn);
    });
    if (configured == 0) {
        trap.run([] { velq::lib().CloseComm(Link.PortId); });
        trap.run([] { showUnableToConfigureBox(); });
        trap.run([] { setConnectionStatus(kStatusPortClosed); });
        finishAttempt(false);
        return;
    }

    // 8. The link is up.
    trap.run([] {
        Link.PortOpen = -1;
        setConnectMenuChecks(true);
    });

    // 9.-10. Greet the unit, ask its versions and read its status. When the
    // hello fails the link is closed and the later steps return at once.
    trap.run([] {
        int16_t cmd = 128;
        int32_t value = 0;
        int16_t timeout = 2;
        TransmitVELQCommand(cmd, value, timeout);
    });
    trap.run([] { GetVELQVersion(); });
    trap.run([] {
        int16_t timeout = kStatusTimeout;
        GrabInitialVELQStatus(timeout);
    });
    finishAttempt(true);
}

void RavazaControl::IconTimer_Timer()
{
    const QString code = LinkIndicators.IconTimerTag;
    const QString frame = infoPictureTag(*this);
    const QString port = QString::number(Settings.LocalPortIndex);
    if (code == kStatusLinkUp) {
        static const std::array<const char*, 4> following = {"2", "3", "4", "5"};
        for (int shown = 1; shown <= 4; ++shown) {
            if (frame == QString::number(shown)) {
                const QString next = QLatin1String(following[static_cast<size_t>(shown - 1)]);
                setPictureFrame(*this, QStringLiteral("COMconnect") + next, next);
                return;
            }
        }
        setPictureFrame(*this, QStringLiteral("COMconnect1"), QStringLiteral("1"));
        setStatusText(*this, QStringLiteral("COM ") + port + QStringLiteral(" is Open"));
    } else if (code == kStatusPortClosed) {
        if (frame == QLatin1String("6"))
            return;
        setPictureFrame(*this, QStringLiteral("NoCOM"), QStringLiteral("6"));
        setStatusText(*this, QStringLiteral("COM ") + port + QStringLiteral(" is Closed"));
    }
}

void RavazaControl::ConnectCom_Click()
{
    InitComPort(*this);
}

void RavazaControl::DisconnectCom_Click()
{
    DisconnectVELQ();
}

void RavazaControl::ComSelect_Click(int16_t index)
{
    index = std::clamp<int16_t>(index, 1, 9);
    if (mayDisconnectFor(QStringLiteral("COM Port Change"), QStringLiteral("COM Port")))
        storeChoice(Settings.LocalPortIndex, ComSelect, index);
}

void RavazaControl::BaudSelect_Click(int16_t index)
{
    if (mayDisconnectFor(QStringLiteral("Baud Rate Change"), QStringLiteral("Baud Rate")))
        storeChoice(Settings.LocalBaudIndex, BaudSelect, index);
}

void connectConnectionControls(RavazaControl& main)
{
    main.InfoLabel->setText(QStringLiteral("COM 1 is Closed"));
    UI_CONNECT_TRAPPED_TIMER(main.IconTimer, &main, IconTimer_Timer);
    // The handlers set the check marks of these items themselves.
    UI_CONNECT_TRAPPED(main.ConnectCom, &QAction::triggered, &main, ConnectCom_Click);
    UI_CONNECT_TRAPPED(main.DisconnectCom, &QAction::triggered, &main, DisconnectCom_Click);
    for (int16_t i = 1; i <= 9; ++i)
        UI_CONNECT_TRAPPED(main.ComSelect(i), &QAction::triggered, &main, ComSelect_Click, i);
    for (int16_t i = 0; i <= 3; ++i)
        UI_CONNECT_TRAPPED(main.BaudSelect(i), &QAction::triggered, &main, BaudSelect_Click, i);
}

std::function<void()>& connectStandInForTests()
{
    static std::function<void()> standIn;
    return standIn;
}

namespace {
const core::ResetRegistration connectStandInReset{"connect stand-in", [] { connectStandInForTests() = nullptr; }};
} // namespace

void connectAtStartUp()
{
    if (const auto& standIn = connectStandInForTests()) {
        standIn();
        return;
    }
    if (RavazaControl* main = ui::Windows::loadAs<RavazaControl>())
        InitComPort(*main);
}
