#pragma once
// A drawing area of the statistics window (the chart, the splitter bar): a
// backdrop picture, tiled or stretched, under what `peint` draws, and the
// mouse handed to callbacks in the area's own coordinates.
#include <QPixmap>
#include <QWidget>
#include <functional>

class ZoneStat : public QWidget
{
    Q_OBJECT
public:
    explicit ZoneStat(QWidget *parent = nullptr) : QWidget(parent) {}

    QPixmap fond;
    bool etire = false;   // stretch the backdrop instead of tiling it
    std::function<void(QPainter &)> peint;
    std::function<bool(int, int)> appui;
    std::function<void(int, int)> glisse;
    std::function<void()> entree;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;

private:
    bool m_tenu = false;
};
