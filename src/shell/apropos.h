#pragma once
// The about window: shown once at launch and by the about item; closes itself
// 2000 ms after it was built, or at a click anywhere in it.
//
//   apropos::instance()->show();   // the open window, or a new one
//   apropos::existe();             // whether one is open
#include <QWidget>

class QLabel;
class QTimer;

class apropos : public QWidget
{
    Q_OBJECT
public:
    static apropos *instance();
    static bool existe();
    // Tests may shorten the self-closing delay (2000 ms) of the next window built.
    static void fixeDelai(int ms);

    QLabel *StaticText2() const { return m_desc; }
    QLabel *StaticText3() const { return m_credit; }
    QLabel *StaticText5() const { return m_auteur; }
    QLabel *StaticText6() const { return m_bloc; }
    QLabel *StaticText1() const { return m_version; }
    QLabel *StaticText7() const { return m_traducteur; }
    QTimer *Timer1() const { return m_timer; }

    void Timer1_Action();
    bool Event_MouseDown(int x, int y);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    apropos();
    QLabel *m_desc;
    QLabel *m_credit;
    QLabel *m_auteur;
    QLabel *m_bloc;
    QLabel *m_version;
    QLabel *m_traducteur;
    QTimer *m_timer;
};
