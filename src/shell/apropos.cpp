/*
 * The about window lives as a single instance in a static guarded pointer: instance() builds one
 * only when none is open, and the pointer turns null by itself once the closed window is deleted.
 * The constructor lays six fixed labels over a background pixmap and starts a one-shot timer that
 * reads the delay fixeDelai last set. It then centres the window on the primary screen. Either the
 * timer or a mouse press closes it. The labels let clicks through to the window.
 */
#include "apropos.h"
#include "mdialogs.h"
#include "ressources.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {
// A function-local static, so the pointer exists before any use; being a QPointer, it is cleared
// when the window is destroyed, and instance() then builds a new one.
QPointer<apropos> &partage()
{
    static QPointer<apropos> p;
    return p;
}
// Read only while a window is being built, so a new delay applies to the next window and not to
// one already open.
int &delai()
{
    static int d = 2000;
    return d;
}

QLabel *etiquette(QWidget *parent, const char *nom, const QString &texte, const QRect &r,
                  int points, bool gras, Qt::Alignment alignement, const QColor &couleur,
                  bool plusieursLignes)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(r);
    // Sizes were designed for a 72 dpi screen: as many pixels as points.
    QFont f = l->font();
    f.setPixelSize(points);
    f.setBold(gras);
    l->setFont(f);
    // AlignTop is always added, so wrapped text starts at the label's top edge.
    l->setAlignment(alignement | Qt::AlignTop);
    l->setWordWrap(plusieursLignes);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    // A click on a label closes the window like a click on its background.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, couleur);
    l->setPalette(p);
    l->setAutoFillBackground(false);
    return l;
}
}

apropos *apropos::instance()
{
    if (partage().isNull())
        partage() = new apropos;
    return partage();
}

bool apropos::existe() { return !partage().isNull(); }

void apropos::fixeDelai(int ms) { delai() = ms; }

apropos::apropos()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("apropos"));
    // With the guarded pointer in partage(), deleting on close is what makes existe() false again.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing it must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Gestion"));
    setFixedSize(400, 300);

    const QColor jaune(255, 255, 0);
    m_desc = etiquette(this, "StaticText2", mDialogs::efProposDesc(), QRect(302, 130, 94, 67), 11,
                       false, Qt::AlignHCenter, QColor(0, 255, 0), true);
    m_credit = etiquette(this, "StaticText3", mDialogs::efEcritiMac(), QRect(9, 264, 382, 16), 12,
                         false, Qt::AlignHCenter, Qt::black, false);
    m_auteur = etiquette(this, "StaticText5", mDialogs::efAuteur(), QRect(9, 147, 116, 19), 12,
                         false, Qt::AlignLeft, jaune, true);
    m_bloc = etiquette(this, "StaticText6",
                       QStringLiteral("Les développeurs de Tresoria\n"
                                      "Logiciel libre de tenue de comptes\n"
                                      "Remarques et corrections bienvenues"),
                       QRect(9, 169, 310, 69), 12, false, Qt::AlignLeft, jaune, true);
    m_version = etiquette(this, "StaticText1", QStringLiteral("v3.6.2"), QRect(316, 82, 75, 41), 18,
                          true, Qt::AlignHCenter, jaune, true);
    m_traducteur = etiquette(this, "StaticText7", mDialogs::efTraducteur(), QRect(9, 232, 382, 20),
                             12, false, Qt::AlignLeft, Qt::black, false);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(delai());
    connect(m_timer, &QTimer::timeout, this, &apropos::Timer1_Action);
    m_timer->start();

    // With a 400×300 window and an available area centred at (960, 540), the top-left corner lands
    // at (760, 390). With no primary screen, the window keeps its default place.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void apropos::Timer1_Action() { close(); }

bool apropos::Event_MouseDown(int, int)
{
    close();
    return false;
}

void apropos::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // The return value of Event_MouseDown is not used here.
    Event_MouseDown(p.x(), p.y());
}

void apropos::paintEvent(QPaintEvent *)
{
    const QPixmap fond = Ressources::TRS_Info2();
    // Without the pixmap nothing is drawn, and the labels show over the default background.
    if (fond.isNull())
        return;
    QPainter p(this);
    // The pixmap is stretched to the whole fixed 400×300 rectangle.
    p.drawPixmap(rect(), fond);
}
