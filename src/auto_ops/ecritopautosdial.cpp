#include "ecritopautosdial.h"

#include <QLabel>
#include <algorithm>
#include <QPushButton>
#include <QTimer>

#include "compte.h"
#include "interaction.h"
#include "mdialogs.h"
#include "opsauto.h"
#include "ressources.h"
#include "routines_textes.h"

namespace {
QPointer<EcritOpAutosDial> &feuille()
{
    static QPointer<EcritOpAutosDial> f;
    return f;
}

// Accounts whose question waits its turn while another account's is waiting
// or up (two accounts opened together): the one sheet asks for each in turn,
// each time about the account of the window it stands on.
struct Attente {
    QPointer<Compte> compte;
    QPointer<QWidget> fenetre;
};
QList<Attente> &enAttente()
{
    static QList<Attente> l;
    return l;
}

void demandeSuivante()
{
    while (!enAttente().isEmpty()) {
        const Attente suivant = enAttente().takeFirst();
        if (suivant.compte && suivant.fenetre) {
            EcritOpAutosDial *d = EcritOpAutosDial::instance();
            d->ShowWithin(suivant.fenetre);
            d->Get(suivant.compte, suivant.fenetre);
            return;
        }
    }
}
}

EcritOpAutosDial *EcritOpAutosDial::instance()
{
    if (!feuille())
        feuille() = new EcritOpAutosDial;
    return feuille();
}

EcritOpAutosDial::EcritOpAutosDial()
{
    setObjectName(QStringLiteral("EcritOpAutosDial"));
    setWindowFlags(Qt::Sheet | Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(484, 162);
    m_canvas = new QLabel(this);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setGeometry(12, 17, 55, 53);
    m_canvas->setAttribute(Qt::WA_TranslucentBackground);
    m_canvas->setFocusPolicy(Qt::NoFocus);
    m_canvas->setPixmap(Ressources::Piggy_small());
    m_question = new QLabel(mDialogs::EcrireAutos(), this);
    m_question->setObjectName(QStringLiteral("STerreur"));
    m_question->setGeometry(79, 39, 354, 68);
    m_question->setWordWrap(true);
    m_question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont p = m_question->font();
    p.setPixelSize(12);
    m_question->setFont(p);
    m_ok = new QPushButton(routines::bOK(), this);
    m_ok->setObjectName(QStringLiteral("PushButton1"));
    m_ok->setGeometry(395, 122, 69, 20);
    m_ok->setDefault(true);
    m_annuler = new QPushButton(mDialogs::bAnnuler(), this);
    m_annuler->setObjectName(QStringLiteral("PushButton2"));
    m_annuler->setGeometry(288, 122, 85, 20);
    // Return presses the button that has the focus, OK while none other has.
    m_annuler->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_reponse = QStringLiteral("OK");
        accept();
    });
    connect(m_annuler, &QPushButton::clicked, this, [this] {
        m_reponse = QStringLiteral("Cancel");
        reject();
    });
}

void EcritOpAutosDial::Get(Compte *compte, QWidget *fenetre)
{
    // Another account's question is waiting or up: this one comes after it,
    // and the sheet stays bound to the account it stands on.
    if (m_posee && compte && fenetre && m_parent && fenetre != m_parent.data()) {
        const bool deja = std::any_of(enAttente().cbegin(), enAttente().cend(),
                                      [compte](const Attente &a) { return a.compte == compte; });
        if (!deja) {
            enAttente().append({compte, fenetre});
            // Its window closed before its turn: nothing is asked of it.
            connect(
                compte, &Compte::fermeture, this,
                [compte] { enAttente().removeIf([compte](const Attente &a) { return a.compte.data() == compte; }); },
                Qt::SingleShotConnection);
        }
        return;
    }
    // The window the question waited for went before its turn: the question
    // goes on this account's window.
    if (m_posee && fenetre && !m_parent)
        m_parent = fenetre;
    // One follow-up of the closing at a time: the account bound before lets
    // go of the sheet.
    disconnect(m_fermeture);
    pcompte = fenetre;
    m_compte = compte;
    if (compte)
        m_fermeture = connect(compte, &Compte::fermeture, this, [this] {
            pcompte = nullptr;
            m_compte = nullptr;
        });
}

void EcritOpAutosDial::ShowWithin(QWidget *fenetre)
{
    // A question already waiting or up stays on its window; Get puts another
    // account's question after it.
    if (m_posee)
        return;
    m_parent = fenetre;
    m_posee = true;
    QTimer::singleShot(0, this, [this] { pose(); });
}

void EcritOpAutosDial::pose()
{
    // The account's window closed while the question waited: it is not
    // asked, and the next account's comes.
    if (!m_compte) {
        m_posee = false;
        demandeSuivante();
        return;
    }
    // Another window's question up: this one comes once that one is answered.
    if (Interaction::attendsSonTour(this, [this] { pose(); }))
        return;
    if (m_parent && !isVisible()) {
        setParent(m_parent, windowFlags());
    }
    m_reponse = QStringLiteral("Cancel");
    m_ok->setFocus(Qt::OtherFocusReason);
    // The sheet belongs to its account window while it is up: if that window
    // goes, the sheet goes with it and nothing more is done.
    QPointer<EcritOpAutosDial> moi(this);
    const QString reponse = Interaction::montreFeuille(this, QStringLiteral("EcritOpAutosDial"),
                                                       [this] { return m_reponse; });
    if (!moi) {
        demandeSuivante();
        return;
    }
    m_posee = false;
    if (reponse.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0)
        PushButton1_Action();
    else
        PushButton2_Action();
    demandeSuivante();
}

void EcritOpAutosDial::PushButton1_Action()
{
    hide();
    Compte *c = m_compte.data();
    if (!c)
        return;
    AjouteOpAuto(*c);
    c->CalcSolde();
}

void EcritOpAutosDial::PushButton2_Action()
{
    hide();
}
