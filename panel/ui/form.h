// Windows of the panel. Each window is one class derived from Form, existing at
// most once, created on first use through the registry (which runs its
// Form_Load), loaded hidden when it is only touched, and destroyed when it is
// unloaded. Later windows join by registering a factory under their name, so
// code that must reach a window not built yet can ask whether it exists.
#ifndef PANEL_UI_FORM_H
#define PANEL_UI_FORM_H

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class QEventLoop;

namespace ui {

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const char* name, QWidget* parent = nullptr);
    ~Form() override;

    const char* formName() const { return name_; }

    // Runs once, right after the registry created the window (hidden).
    virtual void Form_Load() {}
    // Runs when the window is unloaded (close box, or code). Setting cancel
    // keeps it loaded. Not run while the program shuts down.
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    // Runs whenever the window becomes the active window, also again after
    // another window was active.
    virtual void Form_Activate() {}
    // Runs when the window's size changes, and when it is first shown.
    virtual void Form_Resize() {}

    // The keys every window answers, as a dialog does. Enter presses the
    // push button that has the focus, else the default button; Esc presses
    // the cancel button (one button may be both). From the keyboard only a
    // button that is enabled and shown is pressed; the press is ui::press.
    // A window names its buttons here, not through QPushButton's own
    // "default", which only a QDialog keeps. The button Enter would press
    // now, and no other, is drawn as the default button
    // (QPushButton::isDefault), following the focus wherever it goes.
    void setDefaultButton(QPushButton* button);
    QPushButton* defaultButton() const { return buttonIn(defaultButton_); }
    void setCancelButton(QPushButton* button) { cancelButton_ = button; }
    QPushButton* cancelButton() const { return cancelButton_; }
    // A window that needs Enter for itself turns the Enter rule off: Enter
    // then presses no button at all, and none is drawn as the default. Esc
    // stays.
    void setEnterPressesButtons(bool on);
    bool enterPressesButtons() const { return enterPressesButtons_; }

    // The help topic F1 opens while the window is active (ui::showHelp); 0:
    // the window has none and F1 does nothing.
    void setHelpTopic(int topic) { helpTopic_ = topic; }
    int helpTopic() const { return helpTopic_; }

    // Shows the window modal and returns when it is hidden or unloaded. Tests
    // replace the wait through setModalRunner.
    void showModal();
    bool isModalRunning() const { return modalLoop_ != nullptr; }
    // Ends a running modal wait without hiding (used by unloading).
    void endModal();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ButtonWatch;

    // The button Enter presses now, or nullptr.
    QPushButton* buttonForEnter() const;
    // Draws the button Enter presses now as the default, and no other.
    void markButtonForEnter();
    void watchButton(QPushButton* button);
    // The button still alive: a button being destroyed is no longer one
    // while QWidget takes it down, and may move the focus meanwhile.
    static QPushButton* buttonIn(const QPointer<QWidget>& held) { return qobject_cast<QPushButton*>(held.data()); }

    const char* name_;
    QEventLoop* modalLoop_ = nullptr;
    ButtonWatch* buttonWatch_;
    QPointer<QWidget> defaultButton_;
    QPointer<QWidget> markedButton_;
    QPointer<QPushButton> cancelButton_;
    bool enterPressesButtons_ = true;
    int helpTopic_ = 0;
};

// A test replaces the modal wait: the runner gets the window, already shown,
// and does what the operator would (set controls, press buttons); when it
// returns with the window still shown, the window is hidden as a close would.
using ModalRunner = std::function<void(Form&)>;
void setModalRunner(ModalRunner runner);

using FormFactory = std::function<Form*()>;

class Windows {
public:
    // Makes a window known; later issues register theirs.
    static void registerWindow(const std::string& name, FormFactory factory);
    static bool isRegistered(const std::string& name);
    // Every registered name, in name order.
    static std::vector<std::string> registeredNames();
    // Forgets a registration (tests that stood in for a window); a loaded
    // window of that name stays loaded.
    static void unregisterWindow(const std::string& name);

    // The loaded window, loading it hidden (Form_Load runs) when it is not;
    // nullptr when no window of that name is registered, and while the
    // program shuts down (a timer or queued event that runs after the main
    // window's shut-down must not bring a window, and its start-up, back).
    static Form* load(const std::string& name);
    // The loaded window or nullptr; never creates.
    static Form* find(const std::string& name);
    static bool isLoaded(const std::string& name) { return find(name) != nullptr; }

    // Unloads: Form_Unload (which may cancel), the slot cleared at once, the
    // window destroyed later (a handler of it may be on the stack, or it may be
    // inside its modal wait, which ends first). Returns false when cancelled.
    static bool unload(const std::string& name);

    // Shut-down: every window vanishes without its closing steps.
    static void shutDown();
    static bool shuttingDown();
    // Tests: forget every loaded window and the shut-down flag (not the registrations).
    static void resetForTests();

    // loadAs for callers that cannot go on without the window: while the
    // program shuts down there is none, and this throws rather than hand out
    // a null reference.
    template <class T>
    static T& get()
    {
        T* window = loadAs<T>();
        if (window == nullptr)
            throw std::runtime_error(std::string(T::kFormName) + " is not available while the program shuts down");
        return *window;
    }

    // The window, loaded as load does (registering T when nothing is); nullptr
    // while the program shuts down. A window of another class registered under
    // T's name (a test's stand-in) is never handed out as a T: that throws
    // std::logic_error.
    template <class T>
    static T* loadAs()
    {
        ensureRegistered<T>();
        return checkedCast<T>(load(T::kFormName));
    }

    // The loaded window or nullptr; never creates. Throws std::logic_error for
    // a window of another class under T's name, as loadAs does.
    template <class T>
    static T* findAs()
    {
        return checkedCast<T>(find(T::kFormName));
    }

    template <class T>
    static void ensureRegistered()
    {
        if (!isRegistered(T::kFormName))
            registerWindow(T::kFormName, [] { return new T(); });
    }

    // A window reached through an interface it implements (how a lower layer
    // reaches a window of a higher one): the window of that name loaded as
    // load does, or only when loaded (findInterface), and nullptr when there
    // is none or it does not implement the interface.
    template <class Interface>
    static Interface* loadInterface(const std::string& name)
    {
        return dynamic_cast<Interface*>(load(name));
    }
    template <class Interface>
    static Interface* findInterface(const std::string& name)
    {
        return dynamic_cast<Interface*>(find(name));
    }

private:
    friend class Form;
    static void forget(Form* form);
    [[noreturn]] static void wrongClass(const Form& form, const char* expected);

    template <class T>
    static T* checkedCast(Form* form)
    {
        if (form == nullptr)
            return nullptr;
        T* window = qobject_cast<T*>(form);
        if (window == nullptr)
            wrongClass(*form, T::staticMetaObject.className());
        return window;
    }
};

} // namespace ui

#endif
