#include "ui/form.h"

#include "core/process_state.h"
#include "ui/controls.h"
#include "ui/error_trap.h"
#include "ui/help.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

namespace ui {
namespace {

std::map<std::string, FormFactory>& factories()
{
    static std::map<std::string, FormFactory> table;
    return table;
}

std::map<std::string, QPointer<Form>>& loaded()
{
    static std::map<std::string, QPointer<Form>> table;
    return table;
}

bool shutdownFlag = false;
ModalRunner modalRunner;

// A window manager gives the keyboard to another window when the active one
// goes. Without one it goes nowhere: the keys then reach whichever window the
// pointer is over, and a control with its focus that is not drawn as focused
// (its window is not active) would take Enter and Space unseen. So when the
// window of the program that had the keyboard goes, and nothing has taken the
// keyboard once the program's current step is done (it may show the next
// window itself), the modal window left open, else the window shown or active
// last, takes it, as a window manager would do. Message boxes and dialogs
// count as much as the panel's windows. Once the operator has gone to another
// program, a window going takes nothing from it.
class KeyboardHandOn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ApplicationStateChange) {
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
                keyboardHolder_ = nullptr;
            return false;
        }
        if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Hide)
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->isWindow())
            return false;
        const Qt::WindowType kind = window->windowType();
        if (kind != Qt::Window && kind != Qt::Dialog)
            return false;  // menus, tool tips and the like never hold the keyboard
        switch (type) {
        case QEvent::WindowActivate:
            // An activation asked for before the window went comes late.
            if (window->isVisible()) {
                keyboardHolder_ = window;
                makeLatest(window);
            }
            break;
        case QEvent::Show:
            makeLatest(window);
            break;
        default:
            // Hidden by the program, not minimized by the operator. Qt has
            // already let the window's activation go by now.
            if (!event->spontaneous() && window == keyboardHolder_) {
                keyboardHolder_ = nullptr;
                if (!handOnDue_) {
                    handOnDue_ = true;
                    QTimer::singleShot(0, this, [this] { handOn(); });
                }
            }
            break;
        }
        return false;
    }

private:
    void makeLatest(QWidget* window)
    {
        history_.erase(std::remove_if(history_.begin(), history_.end(),
                                      [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; }),
                       history_.end());
        history_.emplace_back(window);
    }

    void handOn()
    {
        handOnDue_ = false;
        if (Windows::shuttingDown() || keyboardHolder_ != nullptr || QApplication::activeWindow() != nullptr)
            return;
        const auto takes = [](const QWidget* window) {
            return window != nullptr && window->isVisible() && !window->isMinimized();
        };
        QWidget* next = QApplication::activeModalWidget();
        for (auto it = history_.rbegin(); !takes(next) && it != history_.rend(); ++it)
            next = it->data();
        if (!takes(next))
            return;
        // It holds the keyboard from now on: it may go before its activation
        // comes back.
        keyboardHolder_ = next;
        next->activateWindow();
    }

    // The window that last became active while the program had the keyboard.
    QPointer<QWidget> keyboardHolder_;
    // The windows in the order they were last shown or activated, the latest last.
    std::vector<QPointer<QWidget>> history_;
    bool handOnDue_ = false;
};

// At program start no window is registered or loaded; windows still loaded
// are destroyed without their closing steps.
const core::ResetRegistration windowsReset{"window registry", [] {
    Windows::resetForTests();
    factories().clear();
    modalRunner = nullptr;
}};

} // namespace

// Keeps the mark on the button Enter presses where what decides it changes
// without the focus moving: the default button, or the marked one, disabled,
// hidden or shown. And keeps a button drawn as the default from taking Enter
// itself: a QPushButton that is a default presses itself on any Enter,
// whatever the modifiers, where the window's own rule decides for every
// control (and presses through ui::press).
class Form::ButtonWatch : public QObject {
public:
    explicit ButtonWatch(Form& form) : QObject(&form), form_(form) {}

    void refresh() { form_.markButtonForEnter(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const auto* button = qobject_cast<QPushButton*>(watched);
            if ((key != Qt::Key_Return && key != Qt::Key_Enter) || button == nullptr || !button->isDefault())
                return false;
            // The key goes on towards the window as from a button that is
            // not a default: refused here, it passes to the button's parent.
            event->ignore();
            return true;
        }
        case QEvent::EnabledChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Show:
        case QEvent::Hide:
            refresh();
            return false;
        default:
            return false;
        }
    }

private:
    Form& form_;
};

Form::Form(const char* name, QWidget* parent) : QWidget(parent), name_(name), buttonWatch_(new ButtonWatch(*this))
{
    setObjectName(QString::fromLatin1(name));
    // Every window, dialog and control inside takes the one face the layouts
    // were measured for; a window makes it bold where its layout says so.
    setFont(windowFont());
    static const bool handingOn = [] {
        QCoreApplication::instance()->installEventFilter(new KeyboardHandOn(QCoreApplication::instance()));
        return true;
    }();
    (void)handingOn;
}

Form::~Form()
{
    // Nothing of this window is marked any more while QWidget takes its
    // controls down (hiding them, moving their focus).
    delete buttonWatch_;
    Windows::forget(this);
}

void Form::setDefaultButton(QPushButton* button)
{
    defaultButton_ = button;
    watchButton(button);
    markButtonForEnter();
}

void Form::setEnterPressesButtons(bool on)
{
    enterPressesButtons_ = on;
    markButtonForEnter();
}

void Form::watchButton(QPushButton* button)
{
    if (button != nullptr)
        button->installEventFilter(buttonWatch_);
}

void Form::markButtonForEnter()
{
    QPushButton* button = enterPressesButtons_ ? buttonForEnter() : nullptr;
    QPushButton* marked = buttonIn(markedButton_);
    if (button == marked)
        return;
    if (marked != nullptr)
        marked->setDefault(false);
    if (button != nullptr) {
        watchButton(button);
        button->setDefault(true);
    }
    markedButton_ = button;
}

void Form::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    if (modalRunner) {
        QPointer<Form> self(this);
        modalRunner(*this);
        if (self && self->isVisible())
            self->hide();
        return;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<Form> self(this);
    loop.exec();
    if (self) {
        self->modalLoop_ = nullptr;
        self->setWindowModality(Qt::NonModal);
    }
}

void Form::endModal()
{
    if (modalLoop_ != nullptr)
        modalLoop_->quit();
}

void Form::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window, unless its Form_Unload says no.
    event->ignore();
    if (Windows::shuttingDown())
        return;
    Windows::unload(name_);
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    endModal();
}

bool Form::event(QEvent* event)
{
    // The event may delete the window (a deferred delete): only its type is
    // looked at before knowing it is one this window lives through.
    const QEvent::Type type = event->type();
    const bool handled = QWidget::event(event);
    // Enter presses the push button that has the focus, so the operator must
    // see which one has it. The style draws the focus mark only once a key has
    // moved the focus in the window, and each showing forgets that; a window
    // that says so from its showing on marks also a control that took the
    // focus from a click or from code.
    if (type == QEvent::Show && isWindow()) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        // The focus moving in this window may change the button Enter
        // presses. Its native window, there from the first showing on,
        // reports every move, also while the window is hidden or not active
        // (a control given the focus by code); a move before that is taken
        // up by the marking at the showing.
        if (QWindow* native = windowHandle())
            connect(native, &QWindow::focusObjectChanged, buttonWatch_, &ButtonWatch::refresh, Qt::UniqueConnection);
    }
    if ((type == QEvent::Show || type == QEvent::WindowActivate) && isWindow())
        markButtonForEnter();
    if (type == QEvent::WindowActivate && isWindow())
        runTrapped(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
    return handled;
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    runTrapped(QStringLiteral("Form_Resize"), [this] { Form_Resize(); });
}

namespace {

bool pressable(const QPushButton* button, const QWidget* window)
{
    return button != nullptr && button->isEnabled() && button->isVisibleTo(window);
}

} // namespace

QPushButton* Form::buttonForEnter() const
{
    // The focus sits in this window when it reached the window's own key
    // handling: its controls pass on the keys they do not take.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if (focused != nullptr && focused->window() == this && pressable(focused, this))
        return focused;
    QPushButton* byDefault = defaultButton();
    return pressable(byDefault, this) ? byDefault : nullptr;
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter carries the keypad modifier and is Enter all the same.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QPushButton* button = nullptr;
    if (plain) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (enterPressesButtons_)
                button = buttonForEnter();
            break;
        case Qt::Key_Escape:
            if (pressable(cancelButton_, this))
                button = cancelButton_;
            break;
        case Qt::Key_F1:
            if (helpTopic_ != 0) {
                showHelp(helpTopic_);
                return;
            }
            break;
        default:
            break;
        }
    }
    if (button == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    press(*button);
}

void setModalRunner(ModalRunner runner)
{
    modalRunner = std::move(runner);
}

void Windows::registerWindow(const std::string& name, FormFactory factory)
{
    factories()[name] = std::move(factory);
}

void Windows::unregisterWindow(const std::string& name)
{
    factories().erase(name);
}

std::vector<std::string> Windows::registeredNames()
{
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories())
        names.push_back(name);
    return names;
}

bool Windows::isRegistered(const std::string& name)
{
    return factories().count(name) != 0;
}

Form* Windows::find(const std::string& name)
{
    const auto it = loaded().find(name);
    return it == loaded().end() ? nullptr : it->second.data();
}

Form* Windows::load(const std::string& name)
{
    if (Form* form = find(name))
        return form;
    if (shutdownFlag)
        return nullptr;
    const auto factory = factories().find(name);
    if (factory == factories().end())
        return nullptr;
    Form* form = factory->second();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // In the table before Form_Load runs: a load step that touches its own
    // window must find it, not create a second one.
    loaded()[name] = form;
    form->Form_Load();
    return form;
}

bool Windows::unload(const std::string& name)
{
    Form* form = find(name);
    if (form == nullptr)
        return true;
    bool cancel = false;
    form->Form_Unload(cancel);
    if (cancel)
        return false;
    loaded().erase(name);
    form->endModal();
    form->hide();
    form->deleteLater();
    return true;
}

void Windows::shutDown()
{
    shutdownFlag = true;
    auto windows = loaded();
    loaded().clear();
    for (auto& [name, form] : windows) {
        if (form) {
            form->endModal();
            form->hide();
            form->deleteLater();
        }
    }
}

bool Windows::shuttingDown()
{
    return shutdownFlag;
}

void Windows::resetForTests()
{
    auto windows = loaded();
    loaded().clear();
    for (auto& [name, form] : windows)
        delete form.data();
    shutdownFlag = false;
}

void Windows::wrongClass(const Form& form, const char* expected)
{
    throw std::logic_error(std::string("the window registered as ") + form.formName() + " is a " +
                           form.metaObject()->className() + ", not a " + expected);
}

void Windows::forget(Form* form)
{
    auto& table = loaded();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->second.data() == form) {
            table.erase(it);
            return;
        }
    }
}

} // namespace ui
