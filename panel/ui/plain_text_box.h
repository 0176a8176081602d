// A multi-line box that takes only plain text, from every way text enters it:
// typing, Ctrl+V / Shift+Insert, the middle-click paste of the selection and a
// drop. What offers no text (an empty clipboard, a clipboard that no program
// owns, data of another kind) is ignored. Qt 6.4's own insertion reads the
// first format of the data without checking that there is one, and a
// clipboard without owner under X offers data of no format at all: the paste
// killed the panel, and with it every change since start-up (the working
// settings are written only at exit).
//
// What leaves the box (a copy, a cut, a drag) is plain text only: the box
// holds nothing else, and the rich copy Qt makes of a selection by default
// (markup and an office document, built as soon as anything reads the data)
// froze the panel for seconds on a selection of a few megabytes.
//
// Tab and Shift+Tab move the focus on and back, as from every other control;
// Enter starts a new line.
#ifndef PANEL_UI_PLAIN_TEXT_BOX_H
#define PANEL_UI_PLAIN_TEXT_BOX_H

#include <QPlainTextEdit>

namespace ui {

class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget* parent = nullptr);

    // Whether data offered by a paste or a drop would be taken.
    static bool offersText(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
};

} // namespace ui

#endif
