// The one way a window builds a control: by its name, its caption (for the
// kinds that have one) and, where the window is laid out as it is built, its
// place in twips inside its parent:
//
//   Command1 = ui::make<QPushButton>(this, "Command1", "&OK", 1200, 3420, 1335, 375);
//   List = ui::make<QListWidget>(this, "FilterList", 120, 420, 3030, 3255);
//
// A window whose layout step places its controls later builds them unplaced:
//
//   StageClear(i) = ui::make<QPushButton>(frame, indexedName("StageClear", i), "Clear");
//
// Every kind starts as every window wants it: a label shows its text as plain
// text (file names, file contents and port names pass through labels, never
// as markup), and a push button is never a dialog's automatic default.
#ifndef PANEL_UI_MAKE_CONTROL_H
#define PANEL_UI_MAKE_CONTROL_H

#include "ui/geometry.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <type_traits>

namespace ui {

// The kinds that take a caption when they are built (buttons, labels, frames,
// text boxes).
template <class Control>
concept Captioned = std::is_constructible_v<Control, const QString&, QWidget*>;

namespace detail {

template <class Control>
Control* named(Control* control, const QString& name)
{
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QLabel, Control>)
        control->setTextFormat(Qt::PlainText);
    if constexpr (std::is_base_of_v<QPushButton, Control>)
        control->setAutoDefault(false);
    return control;
}

} // namespace detail

template <class Control>
Control* make(QWidget* parent, const QString& name)
{
    return detail::named(new Control(parent), name);
}

template <Captioned Control>
Control* make(QWidget* parent, const QString& name, const QString& caption)
{
    return detail::named(new Control(caption, parent), name);
}

template <class Control>
Control* make(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    Control* control = make<Control>(parent, name);
    placeTwips(*control, left, top, width, height);
    return control;
}

template <Captioned Control>
Control* make(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
              int height)
{
    Control* control = make<Control>(parent, name, caption);
    placeTwips(*control, left, top, width, height);
    return control;
}

} // namespace ui

#endif
