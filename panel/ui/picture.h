// A picture that keeps what was drawn on it: a retained image the handlers
// paint on, shown by the widget. Lines are drawn without antialiasing with a
// one-pixel cosmetic pen, because traces and meters are erased by drawing them
// again in the background colour, which only works when every pixel a line set
// is set again the same way.
#ifndef PANEL_UI_PICTURE_H
#define PANEL_UI_PICTURE_H

#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;

namespace ui {

class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr);

    QImage& image()
    {
        syncImageSize();
        return image_;
    }
    const QImage& image() const { return image_; }

    void setBackColor(const QColor& color);
    QColor backColor() const { return back_; }
    // Fills the whole picture with the background colour.
    void clear();

    // Begins painting on the retained image with the picture's drawing rules;
    // the widget repaints when the painter ends (call update()).
    void beginPainting(QPainter& painter, const QColor& penColor);

    // A line from (x1, y1) to (x2, y2) in pixels, end point included.
    void drawLine(int x1, int y1, int x2, int y2, const QColor& color);
    void fillRect(const QRect& rect, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncImageSize();

    QImage image_;
    QColor back_{Qt::white};
};

} // namespace ui

#endif
