#include "ui/form.h"

#include "core/process_state.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>

#include <map>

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

// At program start no window is registered or loaded; windows still loaded
// are destroyed without their closing steps.
const core::ResetRegistration windowsReset{"window registry", [] {
    Windows::resetForTests();
    factories().clear();
    modalRunner = nullptr;
}};

} // namespace

Form::Form(const char* name, QWidget* parent) : QWidget(parent), name_(name)
{
    setObjectName(QString::fromLatin1(name));
}

Form::~Form()
{
    Windows::forget(this);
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
