// A window of a later module standing in a test: notes "load <name>" (with
// whatever loadDetail adds) and "unload <name>" in a log.
#ifndef TESTS_PANEL_SUPPORT_STAND_IN_WINDOW_H
#define TESTS_PANEL_SUPPORT_STAND_IN_WINDOW_H

#include "ui/form.h"

#include <functional>
#include <string>
#include <vector>

class StandInWindow : public ui::Form {
    Q_OBJECT
public:
    StandInWindow(const char* name, std::vector<std::string>& log, std::function<std::string()> loadDetail = {});
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    std::vector<std::string>& log_;
    std::function<std::string()> loadDetail_;
};

#endif
