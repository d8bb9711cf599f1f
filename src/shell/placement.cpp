#include "placement.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace Placement {

namespace {
// Where deplace() last put the window: its content's corner, or its frame's
// for a window the window system had not framed yet; and until when the
// window manager's answers to that placement are waited for.
constexpr const char *kContenuDuProgramme = "Placement::contenuDuProgramme";
constexpr const char *kCadreDuProgramme = "Placement::cadreDuProgramme";
constexpr const char *kAttente = "Placement::attente";
constexpr int kDelaiDuGestionnaire = 1500; // ms
} // namespace

QRect dansZone(const QRect &cadre, const QRect &zone)
{
    if (zone.isEmpty())
        return cadre;
    auto borne = [](int v, int debut, int longueur, int place) {
        return qMax(debut, qMin(v, debut + longueur - place));
    };
    QRect r = cadre;
    r.moveTo(borne(cadre.x(), zone.x(), zone.width(), cadre.width()),
             borne(cadre.y(), zone.y(), zone.height(), cadre.height()));
    return r;
}

QRect zoneDisponible(const QPoint &point)
{
    QScreen *ecran = QGuiApplication::screenAt(point);
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect();
}

namespace {
QMargins margesDe(const QWidget *w)
{
    const QRect dedans = w->geometry();
    const QRect cadre = w->frameGeometry();
    return QMargins(dedans.left() - cadre.left(), dedans.top() - cadre.top(),
                    cadre.right() - dedans.right(), cadre.bottom() - dedans.bottom());
}

bool aUnCadre(const QWidget *w)
{
    return !(w->windowFlags() & Qt::FramelessWindowHint) && w->windowType() != Qt::Popup
           && w->windowType() != Qt::ToolTip;
}
} // namespace

namespace {
// A framed window of the program other than `fenetre` whose frame is known.
const QWidget *autreCadre(const QWidget *fenetre)
{
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w == fenetre || !w->isVisible() || !w->isWindow() || !aUnCadre(w))
            continue;
        if (w->frameGeometry().top() < w->geometry().top())
            return w;
    }
    return nullptr;
}
} // namespace

bool margesConnues(const QWidget *fenetre)
{
    return cadreConnu(fenetre) || !aUnCadre(fenetre) || autreCadre(fenetre);
}

QMargins margesDuCadre(const QWidget *fenetre)
{
    // The window manager frames a window only once it is shown.
    if (cadreConnu(fenetre))
        return margesDe(fenetre);
    if (!aUnCadre(fenetre))
        return {};
    if (const QWidget *w = autreCadre(fenetre))
        return margesDe(w);
    // None to go by: a generous guess, so that the window is not found off
    // the screen and moved again once the real frame is known.
    const int titre = fenetre->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, fenetre);
    return QMargins(8, titre + 8, 8, 8);
}

namespace {
// The frame `cadre` of a window whose frame is `m` thick brought onto
// `zone`: a resizable window too tall or too wide for it shortened or
// narrowed, down to its least size, then moved the least.
QRect cadreDansZone(const QWidget *fenetre, QRect cadre, const QMargins &m, const QRect &zone)
{
    if (zone.isEmpty())
        return cadre;
    if (cadre.height() > zone.height() && fenetre->minimumHeight() < fenetre->maximumHeight())
        cadre.setHeight(qMax(fenetre->minimumHeight(), zone.height() - m.top() - m.bottom()) + m.top() + m.bottom());
    if (cadre.width() > zone.width() && fenetre->minimumWidth() < fenetre->maximumWidth())
        cadre.setWidth(qMax(fenetre->minimumWidth(), zone.width() - m.left() - m.right()) + m.left() + m.right());
    return dansZone(cadre, zone);
}
} // namespace

QRect ouverture(const QWidget *fenetre, const QRect &contenu)
{
    if (!margesConnues(fenetre))
        return contenu;
    const QMargins m = margesDuCadre(fenetre);
    const QRect cadre = contenu.marginsAdded(m);
    const QRect zone = zoneDisponible(cadre.center());
    if (zone.isEmpty() || zone.contains(cadre))
        return contenu;
    return cadreDansZone(fenetre, cadre, m, zone).marginsRemoved(m);
}

int hauteurTenue(QWidget *fenetre, const QPoint &ici, int hauteur, int plancher)
{
    const QRect zone = zoneDisponible(ici);
    if (zone.isEmpty())
        return hauteur;
    const QMargins m = margesDuCadre(fenetre);
    const int libre = zone.height() - m.top() - m.bottom();
    const int tenue = qBound(qMin(plancher, hauteur), libre, hauteur);
    fenetre->setMinimumHeight(tenue);
    if (fenetre->height() > libre)
        fenetre->resize(fenetre->width(), qMax(libre, tenue));
    return tenue;
}

QPoint deplace(QWidget *fenetre, const QPoint &coin)
{
    const QMargins m = margesDuCadre(fenetre);
    const QRect cadre(coin, fenetre->size().grownBy(m));
    const QRect place = cadreDansZone(fenetre, cadre, m, zoneDisponible(cadre.center()));
    if (const QSize taille = place.size().shrunkBy(m); taille != fenetre->size())
        fenetre->resize(taille);
    const QPoint p = place.topLeft();
    // The window manager's answers to this placement are awaited a moment.
    fenetre->setProperty(kAttente, QDeadlineTimer(kDelaiDuGestionnaire).deadline());
    if (!fenetre->testAttribute(Qt::WA_WState_Created)) {
        // Never shown: the window system itself puts the frame's corner there.
        fenetre->setProperty(kContenuDuProgramme, QVariant());
        fenetre->setProperty(kCadreDuProgramme, p);
        fenetre->move(p);
        return p;
    }
    // Shown before: move() on a window whose frame is not known at this
    // instant (hidden, or shown an instant ago) would put its content where
    // the frame was meant to be, the title bar above the screen, and each
    // place read back would be one frame further up. The content's corner is
    // set instead, noted before the window hears of the move.
    const QRect voulu(p + QPoint(m.left(), m.top()), fenetre->size());
    fenetre->setProperty(kContenuDuProgramme, voulu.topLeft());
    fenetre->setProperty(kCadreDuProgramme, QVariant());
    if (voulu != fenetre->geometry() || !fenetre->testAttribute(Qt::WA_Moved))
        fenetre->setGeometry(voulu);
    return p;
}

bool deplaceeParLUtilisateur(QWidget *fenetre, const QMoveEvent *e)
{
    bool ici = false;
    if (const QVariant contenu = fenetre->property(kContenuDuProgramme); contenu.isValid()) {
        ici = contenu.toPoint() == fenetre->geometry().topLeft();
    } else if (const QVariant cadre = fenetre->property(kCadreDuProgramme); cadre.isValid()) {
        // Before the frame is known the window's corner is its content's.
        if (!cadreConnu(fenetre))
            return false;
        ici = cadre.toPoint() == fenetre->frameGeometry().topLeft();
    } else {
        return true;
    }
    const QVariant attente = fenetre->property(kAttente);
    if (ici) {
        fenetre->setProperty(kAttente, QVariant());
        return false;
    }
    // A window shown an instant before it was placed is first put somewhere
    // by the window manager, which says so, then where the program asked:
    // what it reports meanwhile is no move of the user's.
    return !(e && e->spontaneous() && attente.isValid()
             && QDeadlineTimer::current().deadline() < attente.toLongLong());
}

bool cadreConnu(const QWidget *fenetre)
{
    return fenetre->isVisible() && fenetre->frameGeometry() != fenetre->geometry();
}

void ramene(QWidget *fenetre)
{
    // Placed by a guessed frame, a window opened first would stand elsewhere
    // than the same window opened beside others: it waits for its own frame
    // (garde).
    if (!margesConnues(fenetre))
        return;
    // Until it is shown, a window's place may be its content's corner (set by
    // setGeometry) or its frame's (set by move): taken as its content's, the
    // frame is never thought smaller than it will be.
    QRect cadre = cadreConnu(fenetre) ? fenetre->frameGeometry()
                                      : fenetre->geometry().marginsAdded(margesDuCadre(fenetre));
    // Placed by deplace() by its frame before it was ever shown, and not
    // moved since: that corner is its frame's.
    if (const QVariant coin = fenetre->property(kCadreDuProgramme);
        !cadreConnu(fenetre) && coin.isValid() && coin.toPoint() == fenetre->pos())
        cadre.moveTopLeft(coin.toPoint());
    const QRect zone = zoneDisponible(cadre.center());
    if (zone.isEmpty() || zone.contains(cadre))
        return;
    deplace(fenetre, cadre.topLeft());
}

namespace {
// Watches one window: at each showing by the program a place of its own is
// checked at once, the window manager's once it is known.
class Gardien : public QObject
{
public:
    static constexpr const char *kNom = "Placement::garde";
    explicit Gardien(QWidget *fenetre) : QObject(fenetre), m_fenetre(fenetre)
    {
        setObjectName(QLatin1String(kNom));
        m_delai.setSingleShot(true);
        m_delai.setInterval(1500);
        m_cadre.setInterval(20);
        connect(&m_cadre, &QTimer::timeout, this, [this] { cadreAttendu(); });
        fenetre->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_fenetre)
            return false;
        switch (e->type()) {
        case QEvent::Show:
            if (!e->spontaneous()) {
                m_delai.stop();
                m_cadre.stop();
                if (m_fenetre->testAttribute(Qt::WA_Moved) && margesConnues(m_fenetre)) {
                    ramene(m_fenetre);
                } else if (m_fenetre->testAttribute(Qt::WA_Moved)) {
                    // The first window framed: its place is checked once
                    // the window manager has framed it, by that frame.
                    m_finAttente = QDeadlineTimer(kDelaiDuGestionnaire);
                    m_cadre.start();
                } else {
                    // Left to the window manager: it answers the mapping
                    // with the place it chose. A frame it leaves off the
                    // screen is brought back, once; a later move by the
                    // user is not.
                    m_delai.start();
                }
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (e->spontaneous() && m_delai.isActive() && m_fenetre->isVisible()) {
                const QRect cadre = m_fenetre->frameGeometry();
                if (!zoneDisponible(cadre.center()).contains(cadre)) {
                    m_delai.stop();
                    QTimer::singleShot(0, this, [this] {
                        if (m_fenetre && m_fenetre->isVisible())
                            ramene(m_fenetre);
                    });
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void cadreAttendu()
    {
        if (!m_fenetre || !m_fenetre->isVisible() || m_finAttente.hasExpired()) {
            m_cadre.stop();
            return;
        }
        if (cadreConnu(m_fenetre)) {
            m_cadre.stop();
            ramene(m_fenetre);
        }
    }

    QPointer<QWidget> m_fenetre;
    QTimer m_delai;
    QTimer m_cadre;
    QDeadlineTimer m_finAttente;
};
} // namespace

void garde(QWidget *fenetre)
{
    if (!fenetre->findChild<QObject *>(QLatin1String(Gardien::kNom), Qt::FindDirectChildrenOnly))
        new Gardien(fenetre);
}

namespace {
// Brings its window back onto the screen once it has grown past an edge. A
// user's move is never undone: only a showing or a larger size counts.
class Croissance : public QObject
{
public:
    static constexpr const char *kNom = "Placement::tientEnGrandissant";
    explicit Croissance(QWidget *fenetre) : QObject(fenetre), m_fenetre(fenetre)
    {
        setObjectName(QLatin1String(kNom));
        fenetre->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_fenetre)
            return false;
        bool verifie = false;
        if (e->type() == QEvent::Show) {
            verifie = true;
        } else if (e->type() == QEvent::Resize) {
            const auto *r = static_cast<QResizeEvent *>(e);
            verifie = r->size().width() > r->oldSize().width() || r->size().height() > r->oldSize().height();
        }
        // Once the size is settled and the window manager has heard of it:
        // moving the window from inside its own resize would be undone.
        if (verifie && m_fenetre->isVisible())
            QTimer::singleShot(0, this, [this] {
                if (m_fenetre && m_fenetre->isVisible())
                    ramene(m_fenetre);
            });
        return false;
    }

private:
    QPointer<QWidget> m_fenetre;
};
} // namespace

void tientEnGrandissant(QWidget *fenetre)
{
    if (!fenetre->findChild<QObject *>(QLatin1String(Croissance::kNom), Qt::FindDirectChildrenOnly))
        new Croissance(fenetre);
}

} // namespace Placement
