// The window that stands for a start while the program blocks.
//
// The start-up runs in one handler and its exchanges with the unit process no
// events, so that no timer tick and no action of the operator reaches a window
// before its load has ended. A window shown just before would then never be
// painted: the window system's requests to paint it are events too. The
// stand-by window is painted whole once, before the blocking work begins, and
// painted again, now and then, from the waits of that work, without running
// any event.
#ifndef PANEL_UI_STAND_BY_H
#define PANEL_UI_STAND_BY_H

class QWidget;

namespace ui {

// Makes the shown window the stand-by window and paints it whole: the window
// system is let map it first, and of its events only those that are not input
// run meanwhile, no timer and no notifier (bounded: a window system that never
// shows it costs two seconds). It stays the stand-by window until it is
// destroyed.
void paintStandBy(QWidget& window);

// For waits that process no events: paints the stand-by window again when it
// is shown and was last painted a tenth of a second ago or more, so that its
// picture comes back when something covered it. Nothing when there is none.
void keepStandByPainted();

} // namespace ui

#endif
