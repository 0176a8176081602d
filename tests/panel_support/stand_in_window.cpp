#include "stand_in_window.h"

#include <utility>

StandInWindow::StandInWindow(const char* name, std::vector<std::string>& log, std::function<std::string()> loadDetail)
    : ui::Form(name), log_(log), loadDetail_(std::move(loadDetail))
{
}

void StandInWindow::Form_Load()
{
    // With no loadDetail set, nothing is appended, so the entry reads just "load <name>".
    log_.push_back(std::string("load ") + formName() + (loadDetail_ ? loadDetail_() : std::string()));
}

void StandInWindow::Form_Unload(bool& cancel)
{
    (void)cancel;
    // cancel is left as the caller passed it.
    log_.push_back(std::string("unload ") + formName());
}
