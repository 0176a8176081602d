#include "displays/display_window.h"

#include "core/library.h"
#include "core/numbers.h"
#include "settings/settings.h"
#include "ui/dialog_frame.h"
#include "ui/geometry.h"
#include "ui/error_trap.h"
#include "ui/make_control.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace displaylayout {
namespace {

std::optional<QRect> screenAreaForTests;

// Twips to whole pixels of the client, the frame taken off.
QSize clientPixelsFor(QSizeF outerTwips, QSize frameExtra)
{
    return QSize(static_cast<int>(std::ceil(outerTwips.width() / ui::kTwipsPerPixel)) - frameExtra.width(),
                 static_cast<int>(std::ceil(outerTwips.height() / ui::kTwipsPerPixel)) - frameExtra.height());
}

} // namespace

WindowState windowStateOf(const QWidget& window)
{
    if (window.isMinimized())
        return WindowState::Minimized;
    if (window.isMaximized() || window.isFullScreen())
        return WindowState::Maximized;
    return WindowState::Normal;
}

namespace {

QSize ownFrameExtraPixels(const QWidget& window)
{
    const QSize extra = window.frameGeometry().size() - window.size();
    return QSize(std::max(extra.width(), 0), std::max(extra.height(), 0));
}

} // namespace

QSize frameExtraPixels(const QWidget& window)
{
    const QSize own = ownFrameExtraPixels(window);
    // Once the window system has shown the window, its own frame holds, none
    // included (a bare X server, a window maximized without borders).
    if (!own.isNull() || window.testAttribute(Qt::WA_Mapped))
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || other->windowType() != Qt::Window || !other->isVisible() ||
            !other->testAttribute(Qt::WA_Mapped) || other->isMaximized() || other->isFullScreen())
            continue;
        const QSize extra = ownFrameExtraPixels(*other);
        if (!extra.isNull())
            return extra;
    }
    return own;
}

QSizeF outerSizeTwips(const QWidget& window)
{
    const QSize outer = window.size() + frameExtraPixels(window);
    return QSizeF(outer.width() * ui::kTwipsPerPixel, outer.height() * ui::kTwipsPerPixel);
}

QRect availableScreenArea(const QWidget& window)
{
    if (screenAreaForTests)
        return *screenAreaForTests;
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void setAvailableScreenAreaForTests(std::optional<QRect> area)
{
    screenAreaForTests = area;
}

void setMinimumOuterSize(QWidget& window, const DisplayLayoutTable& table)
{
    const QSize minimum = clientPixelsFor(QSizeF(table.minOuterWidth, table.minOuterHeight), frameExtraPixels(window));
    if (window.minimumSize() != minimum)
        window.setMinimumSize(minimum);
}

bool correctionEndsPass(QWidget& window, const DisplayLayoutTable& table, QSize& correctedFrom)
{
    const WindowState state = windowStateOf(window);
    if (state != WindowState::Normal)
        return false;
    setMinimumOuterSize(window, table);
    const SizeCheck check = checkWindowSize(table, state, outerSizeTwips(window));
    if (!check.correctedOuterSize)
        return false;
    // Whole pixels that satisfy the correction, on the screen: widening a
    // window past the screen's edge would put its controls out of reach.
    QSize wanted = clientPixelsFor(*check.correctedOuterSize, frameExtraPixels(window));
    const QRect area = availableScreenArea(window);
    if (area.isValid())
        wanted = wanted.boundedTo(area.size() - frameExtraPixels(window)).expandedTo(window.size());
    // Asked once per actual size.
    if (wanted == window.size() || correctedFrom == window.size())
        return false;
    correctedFrom = window.size();
    window.resize(wanted);
    return check.correctionEndsPass;
}

int32_t pixelsToTwips(int pixels)
{
    return core::toInt32(static_cast<int64_t>(pixels) * ui::kTwipsPerPixel);
}

QPoint unitsToPixels(const UserScale& scale, double x, double y)
{
    return QPoint(core::toInt32(x * scale.clientWidthTwips / (ui::kTwipsPerPixel * scale.scaleWidth)),
                  core::toInt32(y * scale.clientHeightTwips / (ui::kTwipsPerPixel * scale.scaleHeight)));
}

LiveDisplayWindow::LiveDisplayWindow(const char* formName, const DisplayLayoutTable& table,
                                     int designClientWidthTwips, int designClientHeightTwips)
    : ui::Form(formName),
      table_(table),
      scaleWidth_(designClientWidthTwips),
      scaleHeight_(designClientHeightTwips),
      designClientWidthTwips_(designClientWidthTwips),
      designClientHeightTwips_(designClientHeightTwips)
{
}

LiveDisplayWindow::~LiveDisplayWindow() = default;

void LiveDisplayWindow::buildPlotPicture()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    PlotPicture = ui::make<ui::Picture>(this, QStringLiteral("PlotPicture"));
    // Ten ticks a second mostly draw what is already there; the window is
    // loaded hidden at start-up, and its first showing starts the plot blank.
    PlotPicture->setRepaintsOnlyChanges(true);
    PlotPicture->setImageDeferredUntilShown(true);
    // Painted over the window's background, not as an opaque widget: a change
    // of the plot and the captions over it that changed in the same tick are
    // then painted together, the plot once, not once for its change and again
    // under each caption.
    PlotPicture->setAttribute(Qt::WA_OpaquePaintEvent, false);
    PlotPicture->setBackColor(Qt::black);
    PlotPicture->setGeometry(rect());
    PlotPicture->clear();
    PlotPicture->installEventFilter(this);
    PlotPicture->setMouseTracking(false);
}

void LiveDisplayWindow::placeAtDesignSize()
{
    resize(static_cast<int>(std::ceil(table_.minOuterWidth / ui::kTwipsPerPixel)),
           static_cast<int>(std::ceil(table_.minOuterHeight / ui::kTwipsPerPixel)));
    const LayoutInput design{designClientWidthTwips_, designClientHeightTwips_, table_.minOuterHeight, false, 1};
    layout_.applyPass(layOutDisplay(table_, design));
}

bool LiveDisplayWindow::passGoesOn()
{
    PlotPicture->setGeometry(rect());
    const WindowState state = windowStateOf(*this);
    if (state == WindowState::Minimized)
        return false;
    // Back at the place it had before it was maximized, the window met the
    // rules there; the frame the window system reports may still be the
    // maximized window's for a while, and would make the rules move it.
    if (state == WindowState::Normal && restoredPlace_.isValid()) {
        if (geometry() == restoredPlace_)
            return true;
        restoredPlace_ = QRect();
    }
    if (correctionEndsPass(*this, table_, correctedFrom_))
        return false;
    return true;
}

DisplayLayout LiveDisplayWindow::layOutClient()
{
    PlotPicture->setGeometry(rect());
    PlotPicture->clear();
    ClientWidthTwips = pixelsToTwips(width());
    ClientHeightTwips = pixelsToTwips(height());
    scaleHeight_ = table_.scaleHeight;
    scaleWidth_ = table_.scaleWidth;
    return layOutDisplay(table_, layoutInput());
}

DisplayLayout LiveDisplayWindow::layOutNow() const
{
    return layOutDisplay(table_, layoutInput());
}

LayoutInput LiveDisplayWindow::layoutInput() const
{
    return {ClientWidthTwips, ClientHeightTwips, outerSizeTwips(*this).height(), HideControls->isChecked(),
            Settings.AveragerMode};
}

UserScale LiveDisplayWindow::userScale() const
{
    return {ClientWidthTwips, ClientHeightTwips, scaleWidth_, scaleHeight_};
}

QPoint LiveDisplayWindow::toPixels(double x, double y) const
{
    return unitsToPixels(userScale(), x, y);
}

ui::TraceImageSurface& LiveDisplayWindow::traceSurface(const velq::Functions& lib)
{
    if (!surface_) {
        surface_ = std::make_unique<ui::TraceImageSurface>(PlotPicture->image());
        surface_->setOnFinished([picture = PlotPicture, surface = surface_.get()] {
            picture->imageChanged(surface->drawnRect());
        });
    }
    surface_->attach({lib.VelqRegisterSurface, lib.VelqReleaseSurface});
    // The image follows the picture's size before every drawing call.
    PlotPicture->image();
    return *surface_;
}

void LiveDisplayWindow::Form_MouseDown(int button, double x, double y)
{
    (void)y;
    moveMarkerByMouse(button, x);
}

void LiveDisplayWindow::Form_MouseMove(int button, double x, double y)
{
    (void)y;
    moveMarkerByMouse(button, x);
}

void LiveDisplayWindow::Form_MouseUp(int button, double x, double y)
{
    (void)y;
    moveMarkerByMouse(button, x);
}

void LiveDisplayWindow::changeEvent(QEvent* event)
{
    ui::Form::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Back from maximized, the window goes back to where it stood before.
    // A window system may report the normal state while the window still has
    // its maximized place and give the restored one only after: the window
    // takes that place first, so that its pass (raised by the resize) lays
    // out the restored window and no correction of the maximized size widens
    // it over the restore.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool restored = (change->oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0 &&
                          windowStateOf(*this) == WindowState::Normal;
    if (restored && normalPlace_.isValid()) {
        QRect place = normalPlace_;
        const QRect area = availableScreenArea(*this);
        if (area.isValid()) {
            // On the screen (a screen of another size may need it), with the
            // frame the window had there: a maximized window's may have no
            // borders.
            const QRect inner = area - normalFrame_;
            place.setSize(place.size().boundedTo(inner.size()));
            place.moveRight(std::min(place.right(), inner.right()));
            place.moveBottom(std::min(place.bottom(), inner.bottom()));
            place.moveLeft(std::max(place.left(), inner.left()));
            place.moveTop(std::max(place.top(), inner.top()));
        }
        restoredPlace_ = place;
        if (geometry() != place) {
            const bool resized = place.size() != size();
            setGeometry(place);
            if (resized)
                return;
        }
    }
    // Minimizing and restoring need not change the size, yet are a pass.
    ui::runTrapped(QStringLiteral("Form_Resize"), [this] { Form_Resize(); });
}

void LiveDisplayWindow::rememberNormalPlace()
{
    if (!isVisible() || windowStateOf(*this) != WindowState::Normal)
        return;
    // A window system that maximizes before it reports the state moves and
    // sizes the window to the screen first, still in the normal state: the
    // place that fills the screen is not the one to come back to.
    const QRect area = availableScreenArea(*this);
    const QSize outer = size() + frameExtraPixels(*this);
    if (area.isValid() && outer.width() >= area.width() && outer.height() >= area.height())
        return;
    normalPlace_ = geometry();
    const QRect framed = frameGeometry();
    normalFrame_ = QMargins(normalPlace_.left() - framed.left(), normalPlace_.top() - framed.top(),
                            framed.right() - normalPlace_.right(), framed.bottom() - normalPlace_.bottom());
}

void LiveDisplayWindow::moveEvent(QMoveEvent* event)
{
    ui::Form::moveEvent(event);
    rememberNormalPlace();
}

void LiveDisplayWindow::resizeEvent(QResizeEvent* event)
{
    rememberNormalPlace();
    ui::Form::resizeEvent(event);
}

void LiveDisplayWindow::showEvent(QShowEvent* event)
{
    if (!shownSinceLoad_ && !event->spontaneous()) {
        shownSinceLoad_ = true;
        fitOpeningSizeToFrame();
    }
    ui::Form::showEvent(event);
}

void LiveDisplayWindow::fitOpeningSizeToFrame()
{
    const QSize frame = frameExtraPixels(*this);
    if (frame.isNull())
        return;
    const QSize opening = clientPixelsFor(QSizeF(table_.minOuterWidth, table_.minOuterHeight), frame);
    if (opening == size())
        return;
    setMinimumOuterSize(*this, table_);
    resize(opening);
    // Centred again, as the load centred it, now with the frame.
    dialogframe::centreOnScreen(*this, opening + frame);
}

bool LiveDisplayWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != PlotPicture)
        return ui::Form::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Down and up report the button that changed, a move the buttons held.
    const Qt::MouseButtons buttons = type == QEvent::MouseMove ? mouse->buttons() : Qt::MouseButtons(mouse->button());
    const int state = buttons == Qt::LeftButton ? 1 : buttons == Qt::RightButton ? 2 : buttons == Qt::MiddleButton ? 4 : 0;
    const double x = ClientWidthTwips > 0 ? mouse->position().x() * ui::kTwipsPerPixel * scaleWidth_ / ClientWidthTwips : 0;
    const double y = ClientHeightTwips > 0 ? mouse->position().y() * ui::kTwipsPerPixel * scaleHeight_ / ClientHeightTwips : 0;
    if (type == QEvent::MouseButtonPress)
        ui::runTrapped(QStringLiteral("Form_MouseDown"), [&] { Form_MouseDown(state, x, y); });
    else if (type == QEvent::MouseMove)
        ui::runTrapped(QStringLiteral("Form_MouseMove"), [&] { Form_MouseMove(state, x, y); });
    else
        ui::runTrapped(QStringLiteral("Form_MouseUp"), [&] { Form_MouseUp(state, x, y); });
    return true;
}

} // namespace displaylayout
