/*
 * The floating form for one yearly automatic operation, kept as a single instance that is built on
 * demand. Get loads a line from the yearly list, ticks the month boxes from its two-digit codes
 * and sets the beep box from its pointage mark. OK rebuilds the codes from the boxes, checks the
 * day, months, libellé, category and amounts, and either adds the line to the list or rewrites it
 * there. The form's position is one program-wide pair. It is saved only from moves the user makes
 * after Event_Open has run.
 */
#include "saisieautoannee.h"
#include "placement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>

#include "erreurs.h"
#include "fleches.h"
#include "erreurwindow.h"
#include "horloge.h"
#include "msaisie.h"
#include "oligne.h"
#include "opsauto.h"
#include "reglages.h"
#include "wautoannee.h"

namespace {
// A QPointer, so a deleted form reads as null and instance() builds a new one.
QPointer<SaisieAutoAnnee> &forme()
{
    static QPointer<SaisieAutoAnnee> f;
    return f;
}
}

SaisieAutoAnnee *SaisieAutoAnnee::instance()
{
    if (!forme()) {
        forme() = new SaisieAutoAnnee;
        // Event_Open runs before the form is shown, so it first appears at its stored place.
        forme()->Event_Open();
        forme()->show();
    }
    return forme();
}

SaisieAutoAnnee *SaisieAutoAnnee::existante() { return forme(); }

SaisieAutoAnnee::SaisieAutoAnnee()
{
    setObjectName(QStringLiteral("SaisieAutoAnnee"));
    setWindowTitle(mSaisie::TitreSaisieOpAnnuelles());
    // First half of the controls.
    m_jour = champ("FieldJour", 36, 33, 27, 22, mSaisie::helpJour());
    m_jour->setMaxLength(2);
    m_libelle = champ("FieldLibelle", 12, 115, 195, 25, mSaisie::HelpFieldLibelle());
    m_debit = champMontant("FieldDebit", 74, 194, 80, 25, mSaisie::helpFieldDebit());
    m_credit = champMontant("FieldCredit", 282, 194, 80, 25, mSaisie::helpFieldCredit());
    m_st1 = etiquette("StaticText1", mSaisie::efJour(), 29, 12, 48, 16, Qt::AlignHCenter);
    fleches(64, 32);
    boutonOK(322, 233);
    m_menuLibelle = menu("MenuLibelle", 12, 149, 195, 25, mSaisie::helpMenuLibelle());
    m_line1 = ligne("Line1", 0, 107, 4);
    m_menuCategorie = menu("MenuCategorie", 221, 117, 189, 25, mSaisie::helpMenuCategorie());
    m_line2 = ligne("Line2", 0, 182, 4);
    m_st5 = etiquette("StaticText5", mSaisie::efDebit(), 13, 197, 60, 16, Qt::AlignLeft);
    m_st6 = etiquette("StaticText6", mSaisie::efCredit(), 216, 197, 60, 16, Qt::AlignLeft);
    m_mois = champ("FieldMois", 0, 0, 27, 22, QString());
    m_annee = champ("FieldAnnee", 0, 0, 48, 22, QString());
    // Month and year stay hidden; the month field only carries the two-digit codes between the
    // line and the boxes.
    for (QLineEdit *f : {m_mois, m_annee}) {
        f->setVisible(false);
        f->setEnabled(false);
    }
    m_menuType = menu("MenuType", 221, 73, 186, 25, mSaisie::HelpMenuType());
    // The month row: label then box, January first.
    static const char *const nomsEtiquettes[12] = {
        "StaticText3", "StaticText4", "StaticText7", "StaticText8", "StaticText9", "StaticText10",
        "StaticText11", "StaticText12", "StaticText13", "StaticText14", "StaticText15", "StaticText16"};
    // The first entry is never read: January's label is mSaisie::efM1(), fitted by
    // etiquetteDeJanvier.
    static const char *const lettres[12] = {nullptr, "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
    for (int m = 1; m <= 12; ++m) {
        const int x = 112 + 20 * (m - 1);
        const QString texte = m == 1 ? mSaisie::efM1() : QString::fromLatin1(lettres[m - 1]);
        m_etiquettes[m - 1] = etiquette(nomsEtiquettes[m - 1], texte, x, 11, 16, 20, Qt::AlignHCenter);
        if (m == 1)
            etiquetteDeJanvier(m_etiquettes[0], texte);
        auto *b = new QCheckBox(this);
        b->setObjectName(QStringLiteral("cb%1").arg(m, 2, 10, QLatin1Char('0')));
        b->setGeometry(x, 35, 20, 20);
        m_cb[m - 1] = b;
    }
    // Second half.
    m_beep = new QCheckBox(mSaisie::emettreson(), this);
    m_beep->setObjectName(QStringLiteral("cbBeep"));
    m_beep->setGeometry(29, 233, 279, 20);
    m_beep->setToolTip(mSaisie::HelpcbBeep());
    policeDeLaForme(m_beep);
    boutonAujourdhui(12, 67);
    m_aujourdhui->setText(mSaisie::Aujourdhui());
    connect(m_menuLibelle, &QComboBox::activated, this, [this] { MenuLibelle_Change(); });
}

void SaisieAutoAnnee::etiquetteDeJanvier(QLabel *etiquette, const QString &texte)
{
    // The month's name is longer than the letters over the other boxes:
    // its box grows to the left, into the free room after the day's arrows,
    // and keeps its right edge. A name too long even for that room is cut
    // to a shorter form shown whole, never to a fragment ("Jar").
    const QFontMetrics fm(etiquette->font());
    const QRect r = etiquette->geometry();
    const int gauche = m_fleches->geometry().right() + 4;
    const int place = r.right() - gauche + 1;
    QString vu;
    // Tried longest first; the loop stops at the first form that fits with 2 pixels to spare. If
    // none fits, the single first letter is kept. Example: with the arrows ending at x 90, gauche
    // is 94, and a label ending at x 127 has 34 pixels of room.
    for (const QString &forme : {texte, texte.left(4) + QLatin1Char('.'), texte.left(3) + QLatin1Char('.'),
                                 texte.left(1)}) {
        vu = forme;
        if (fm.horizontalAdvance(vu) + 2 <= place)
            break;
    }
    // Never narrower than laid out, so a short name keeps its original box.
    const int largeur = qMax(r.width(), fm.horizontalAdvance(vu) + 2);
    etiquette->setText(vu);
    etiquette->setGeometry(r.right() + 1 - largeur, r.y(), largeur, r.height());
    etiquette->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SaisieAutoAnnee::Event_Open()
{
    // Placed before m_ouverte is set, so moveEvent does not save this move as the user's.
    Placement::deplace(this, QPoint(gSaisieAutoAnneeLeft, gSaisieAutoAnneeTop));
    remplitMenus();
    m_ouverte = true;
}

void SaisieAutoAnnee::Get(WAutoAnnee *parent, int index, const oLigne &ligne)
{
    pCompte = parent;
    suitCible(parent, index);
    // The beep box is ticked only when the line's pointage is exactly the MarqueBip mark.
    m_beep->setChecked(ligne.pointage == OpsAuto::MarqueBip());
    afficheLigne(ligne);
    // Cleared first so that months from a previously shown line do not stay ticked.
    for (QCheckBox *b : m_cb)
        b->setChecked(false);
    // Each two-character piece of the month field, as afficheLigne left it, ticks the matching
    // box. "0312" ticks March and December, while a piece such as "13" ticks nothing.
    for (const QString &piece : OpsAuto::PiecesCodesMois(m_mois->text())) {
        for (int m = 1; m <= 12; ++m)
            if (piece == QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')))
                m_cb[m - 1]->setChecked(true);
    }
    m_jour->setFocus();
    m_jour->selectAll();
}

void SaisieAutoAnnee::PushButton1_Action()
{
    // When cibleValide fails, the form hides without writing anything.
    if (!cibleValide()) {
        hide();
        return;
    }
    oLigne r;
    r.pointage = m_beep->isChecked() ? OpsAuto::MarqueBip() : QString();
    if (!verifieJour(r.jour))
        return;
    QString codes;
    // Codes are built in month order, two digits each; for example, March and December give
    // "0312".
    for (int m = 1; m <= 12; ++m)
        if (m_cb[m - 1]->isChecked())
            codes += QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    // Written before the empty check, so the hidden field always matches the boxes.
    m_mois->setText(codes);
    if (codes.isEmpty()) {
        AfficheErreur(Erreurs::erreur03(), this);
        // With no month ticked, the form stays open after the error.
        return;
    }
    r.mois = codes;
    r.nature = natureChoisie();
    if (!verifieLibelleCategorieMontants(r.description, r.code, r.debit, r.credit))
        return;
    WAutoAnnee *liste = pCompte;
    // A pNumOp of -1 means a new operation, which is added to the list; otherwise line pNumOp is
    // rewritten.
    if (pNumOp == -1)
        liste->AjouteOperation(r);
    else
        liste->EcritOperation(pNumOp, r);
    termine();
}

void SaisieAutoAnnee::PushButton2_Action()
{
    // Only the day is set, because the months come from the boxes.
    m_jour->setText(QString::number(Horloge::aujourdhui().day()));
}

void SaisieAutoAnnee::Event_Moved()
{
    // As the monthly form: read from the frame, never before it is known.
    if (!Placement::cadreConnu(this))
        return;
    // Stored in the program-wide pair, the same for every account.
    gSaisieAutoAnneeTop = y();
    gSaisieAutoAnneeLeft = x();
}

void SaisieAutoAnnee::Event_Close()
{
    // Where the form stands when it closes is where it opens next time,
    // when the user put it there.
    if (Placement::deplaceeParLUtilisateur(this, nullptr))
        Event_Moved();
}

void SaisieAutoAnnee::moveEvent(QMoveEvent *e)
{
    FormeOpAuto::moveEvent(e);
    // m_ouverte ignores moves made during construction and Event_Open. Moves made while hidden, or
    // ones not taken as the user's, are not kept.
    if (m_ouverte && isVisible() && Placement::deplaceeParLUtilisateur(this, e))
        Event_Moved();
}

void SaisieAutoAnnee::closeEvent(QCloseEvent *e)
{
    Event_Close();
    FormeOpAuto::closeEvent(e);
}
