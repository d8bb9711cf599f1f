/*
 * The floating form for one monthly automatic operation, kept as a single instance that is built
 * on demand and reused by the monthly list window. Get loads a line and moves the form to the spot
 * stored in the list's account. It raises m_placement meanwhile, so moveEvent does not take that
 * move for the user's. OK checks the day, nature, libellé, category and amounts, then hands a new
 * line to EcritOperation or an edited one to RemplaceOperation. The position belongs to each
 * account and is saved only from user moves.
 */
#include "saisieautomois.h"
#include "placement.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>

#include "compte.h"
#include "horloge.h"
#include "msaisie.h"
#include "oligne.h"
#include "wautomois.h"

namespace {
QPointer<SaisieAutoMois> &forme()
{
    static QPointer<SaisieAutoMois> f;
    return f;
}
}

SaisieAutoMois *SaisieAutoMois::instance()
{
    if (!forme()) {
        forme() = new SaisieAutoMois;
        // Shown before Event_Open, which only fills the menus; the form's place comes later, from
        // Get.
        forme()->show();
        forme()->Event_Open();
    }
    return forme();
}

SaisieAutoMois *SaisieAutoMois::existante() { return forme(); }

SaisieAutoMois::SaisieAutoMois()
{
    setObjectName(QStringLiteral("SaisieAutoMois"));
    setWindowTitle(mSaisie::TitreSaisieOpMensuelles());
    m_jour = champ("FieldJour", 13, 31, 27, 22, mSaisie::helpJour());
    m_jour->setMaxLength(2);
    m_jour->setText(QStringLiteral("15"));
    m_libelle = champ("FieldLibelle", 12, 93, 195, 25, mSaisie::HelpFieldLibelle());
    m_debit = champMontant("FieldDebit", 76, 172, 80, 25, mSaisie::helpFieldDebit());
    m_credit = champMontant("FieldCredit", 287, 172, 80, 25, mSaisie::helpFieldCredit());
    m_mois = champ("FieldMois", 70, 31, 27, 22, QString());
    m_mois->setText(QStringLiteral("12"));
    m_annee = champ("FieldAnnee", 127, 31, 48, 22, QString());
    m_annee->setText(QStringLiteral("2000"));
    for (QLineEdit *f : {m_mois, m_annee}) {
        f->setVisible(false);
        f->setEnabled(false);
    }
    m_st1 = etiquette("StaticText1", mSaisie::efJour(), 6, 10, 48, 16, Qt::AlignHCenter);
    fleches(41, 30);
    boutonOK(322, 233);
    m_menuLibelle = menu("MenuLibelle", 12, 127, 195, 25, mSaisie::helpMenuLibelle());
    m_line1 = ligne("Line1", 0, 83, 4);
    m_menuCategorie = menu("MenuCategorie", 221, 95, 189, 25, mSaisie::helpMenuCategorie());
    m_line2 = ligne("Line2", 0, 158, 4);
    m_st5 = etiquette("StaticText5", mSaisie::efDebit(), 13, 175, 60, 16, Qt::AlignLeft);
    m_st6 = etiquette("StaticText6", mSaisie::efCredit(), 216, 175, 60, 16, Qt::AlignLeft);
    // Hidden field that carries the line's pointage through the edit, so OK writes it back
    // unchanged.
    m_pointage = champ("FieldPointage", 6, 238, 80, 22, QString());
    m_pointage->setVisible(false);
    m_pointage->setEnabled(false);
    m_menuType = menu("MenuType", 216, 30, 186, 25, mSaisie::HelpMenuType());
    boutonAujourdhui(41, 63);
    m_aujourdhui->setText(mSaisie::Aujourdhui());
    connect(m_menuLibelle, &QComboBox::activated, this, [this] { MenuLibelle_Change(); });
}

void SaisieAutoMois::Event_Open()
{
    remplitMenus();
}

void SaisieAutoMois::Get(WAutoMois *parent, int index, const oLigne &ligne)
{
    pCompte = parent;
    suitCible(parent, index);
    // With no list or no account, the form stays where it is.
    if (const Compte *c = parent ? parent->compte() : nullptr) {
        // Moving the form here is not the user moving it.
        m_placement = true;
        Placement::deplace(this, QPoint(c->SaisieAutoMensLeft, c->SaisieAutoMensTop));
        m_placement = false;
    }
    m_pointage->setText(ligne.pointage);
    afficheLigne(ligne);
    m_jour->setFocus();
    m_jour->selectAll();
}

void SaisieAutoMois::PushButton1_Action()
{
    if (!cibleValide()) {
        hide();
        return;
    }
    oLigne r;
    r.pointage = m_pointage->text();
    if (!verifieJour(r.jour))
        return;
    r.nature = natureChoisie();
    if (!verifieLibelleCategorieMontants(r.description, r.code, r.debit, r.credit))
        return;
    WAutoMois *liste = pCompte;
    // A pNumOp of -1 is a new line for EcritOperation; any other value replaces that line.
    if (pNumOp == -1)
        liste->EcritOperation(r);
    else
        liste->RemplaceOperation(pNumOp, r);
    termine();
}

void SaisieAutoMois::PushButton2_Action()
{
    const QDate d = Horloge::aujourdhui();
    m_jour->setText(QString::number(d.day()));
    // Month and year go to the hidden fields too, unlike the yearly form, which sets only the day.
    m_mois->setText(QString::number(d.month()));
    m_annee->setText(QString::number(d.year()));
}

void SaisieAutoMois::Event_Moved()
{
    // Nothing is saved when there is no list to store into, or when the move was made by Get
    // itself.
    if (!pCompte || m_placement)
        return;
    // Only a place the user gave is kept (moveEvent): read from the frame,
    // never before the frame is known, when the corner is the content's.
    if (!Placement::cadreConnu(this))
        return;
    if (Compte *c = pCompte->compte()) {
        // Saved into the account, so each account reopens the form at its own spot.
        c->SaisieAutoMensTop = y();
        c->SaisieAutoMensLeft = x();
    }
}

void SaisieAutoMois::moveEvent(QMoveEvent *e)
{
    FormeOpAuto::moveEvent(e);
    // Moves made while hidden, and moves from Get's own placement, are not kept.
    if (isVisible() && !m_placement && Placement::deplaceeParLUtilisateur(this, e))
        Event_Moved();
}
