/*
 * Holds the help document's path and opens it at a topic: a test script records the request when
 * one is active, else the desktop's viewer opens it, and a message box tells the operator when the
 * file is missing or no viewer opens it.
 */
#include "ui/help.h"

#include "ui/message_box.h"
#include "ui/ui_script.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ui {
namespace {
QString helpDocument;
}

void setHelpFile(const QString& file)
{
    helpDocument = file;
}

QString helpFile()
{
    return helpDocument;
}

void showHelp(int topic)
{
    const QString file = helpDocument;
    const QFileInfo document(file);
    if (!document.isFile()) {
        messageBox(QStringLiteral("Help"),
                   QStringLiteral("Help is not installed: ") + file + QStringLiteral(" was not found."),
                   MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    // The missing-file check comes first, so a script sees that box but never records a request
    // for an absent file.
    if (UiScript* script = UiScript::active()) {
        script->recordHelp({document.absoluteFilePath(), topic});
        return;
    }
    QUrl url = QUrl::fromLocalFile(document.absoluteFilePath());
    // Topic 3, for example, becomes the fragment "topic3" of the file URL.
    url.setFragment(QStringLiteral("topic%1").arg(topic));
    if (!QDesktopServices::openUrl(url)) {
        messageBox(QStringLiteral("Help"),
                   QStringLiteral("No viewer on this desktop could open the help file ") + file + QStringLiteral("."),
                   MessageButtons::Ok, MessageIcon::Information);
    }
}

} // namespace ui
