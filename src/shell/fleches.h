#pragma once
#include <QWidget>

class QTimer;

// A small pair of arrows, one above the other, that steps a value up or down.
// It never takes the keyboard focus, so clicking it leaves the caret in the
// field being edited; holding a button down repeats the step.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget *parent = nullptr);
    QSize sizeHint() const override;

    // Same as a click on the upper / lower arrow (keyboard-less callers, tests).
    void clickUp();
    void clickDown();

signals:
    void Up();
    void Down();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    enum Partie { Aucune, Haut, Bas };
    Partie partieA(const QPoint &p) const;
    void repete();

    Partie m_enfoncee = Aucune;
    QTimer *m_repetition;
};
