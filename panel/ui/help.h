// Help: the one way the panel opens its help.
//
// The help is an HTML document whose topics are anchors named "topic" and the
// topic's context number ("topic3"). The program names its document once at
// start-up (setHelpFile); showHelp hands it, at the topic, to the desktop's
// viewer, for the help menu and for F1 in a window (ui::Form's help topic).
// When the document is not there it says that help is not installed. While a test script is installed (ui/ui_script.h) an
// opening is recorded instead of done; the box about missing help is shown
// through the script like any other.
#ifndef PANEL_UI_HELP_H
#define PANEL_UI_HELP_H

#include <QString>

namespace ui {

struct HelpRequest {
    QString file;
    int topic = 0;

    bool operator==(const HelpRequest&) const = default;
};

// The program's help document; set once at start-up.
void setHelpFile(const QString& file);
QString helpFile();

// Opens the program's help document at topic.
void showHelp(int topic);

} // namespace ui

#endif
