#include "message_box_fit.h"

#include "ui/window_font.h"

#include <algorithm>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>

namespace {

std::string describe(const ui::MessageBoxRequest& request)
{
    return "\"" + request.title.toStdString() + "\"";
}

bool inWindowFace(const QWidget& w)
{
    const QFontInfo face(w.font());
    return face.family() == QLatin1String(ui::kWindowFontFamily) && face.pixelSize() == ui::kWindowFontPixels;
}

} // namespace

std::vector<std::string> messageBoxFaults(const ui::MessageBoxRequest& request)
{
    std::vector<std::string> faults;
    QMessageBox box;
    const std::vector<QPushButton*> buttons = ui::fillMessageBox(box, request);
    // Showing lays the box out; no event runs (the check may come after
    // every test, with their timers still set).
    box.show();
    const auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (text == nullptr) {
        faults.push_back(describe(request) + ": no text label");
        return faults;
    }
    if (!inWindowFace(*text))
        faults.push_back(describe(request) + ": text in " + QFontInfo(text->font()).family().toStdString());
    for (const QPushButton* button : buttons) {
        if (!inWindowFace(*button))
            faults.push_back(describe(request) + ": button " + button->text().toStdString() + " in " +
                             QFontInfo(button->font()).family().toStdString());
    }
    // The whole text in its label: the wrapped lines need no more height
    // than the label has, and no word is wider than the label.
    if (text->heightForWidth(text->width()) > text->height())
        faults.push_back(describe(request) + ": the text needs " +
                         std::to_string(text->heightForWidth(text->width())) + " px of height, the box gives " +
                         std::to_string(text->height()));
    const QFontMetrics metrics(text->font());
    const QStringList words = text->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (metrics.horizontalAdvance(word) > text->width())
            faults.push_back(describe(request) + ": the word \"" + word.toStdString() + "\" is wider than the box");
    }
    // The box on the screen, frame and all.
    const QRect screen = box.screen()->availableGeometry();
    if (box.frameGeometry().width() > screen.width() || box.frameGeometry().height() > screen.height())
        faults.push_back(describe(request) + ": larger than the screen");
    // The whole title in a window manager's title bar, as far as the screen
    // allows.
    const int titleNeeds = std::min(ui::titleBarWidth(request.title), screen.width());
    if (box.width() < titleNeeds)
        faults.push_back(describe(request) + ": the title needs a box " + std::to_string(titleNeeds) +
                         " px wide, the box is " + std::to_string(box.width()));
    box.hide();
    return faults;
}

std::vector<std::string> messageBoxFaults(const std::vector<ui::MessageBoxRequest>& shown)
{
    std::vector<std::string> faults;
    std::vector<ui::MessageBoxRequest> seen;
    for (const ui::MessageBoxRequest& box : shown) {
        if (std::find(seen.begin(), seen.end(), box) != seen.end())
            continue;
        seen.push_back(box);
        for (const std::string& fault : messageBoxFaults(box))
            faults.push_back(fault);
    }
    return faults;
}
