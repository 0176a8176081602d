/*
 * Shows the updater's dialogs through Qt. message maps the icon onto a QMessageBox icon and blocks
 * until the box is closed. openFile converts the request's filter with qtFileFilter and passes it
 * to Qt's file dialog. beep sounds the application beep.
 */
#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace romwright {

void QtDialogs::message(QWidget* parent, const QString& title, const QString& text, Icon icon)
{
    const QMessageBox::Icon shown = icon == Icon::Critical ? QMessageBox::Critical
        : icon == Icon::Warning                           ? QMessageBox::Warning
                                                          : QMessageBox::Information;
    QMessageBox box(shown, title, text, QMessageBox::Ok, parent);
    box.exec();
}

OpenFileResult QtDialogs::openFile(QWidget* parent, const OpenFileRequest& request)
{
    // Qt's dialog has no read-only check box, so there is nothing to hide.
    OpenFileResult result;
    // ok is always true, because Qt's call reports no failure of its own; a cancel shows only as
    // an empty file name.
    result.ok = true;
    result.fileName = QFileDialog::getOpenFileName(parent, QString(), request.fileName, qtFileFilter(request.filter));
    return result;
}

void QtDialogs::beep(QWidget*)
{
    QApplication::beep();
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Stepping two at a time with i + 1 < size drops a trailing description that has no pattern
    // field.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The description may already list its patterns in parentheses; the
        // pattern field is the one that counts.
        if (const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        // Several patterns separated by ';' are joined with spaces below, as Qt expects.
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // "Firmware Files (*.fwr)|*.fwr|All Files (*.*)|*.*" becomes "Firmware Files (*.fwr);;All
        // Files (*)".
        entries << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace romwright
