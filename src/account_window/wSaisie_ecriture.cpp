// wSaisie: OK (checking and writing one operation) and writing one month's
// automatic operations.
#include "wSaisie.h"

#include "compte.h"
#include "erreurs.h"
#include "erreurwindow.h"
#include "interaction.h"
#include "lecturesaisie.h"
#include "oligne.h"
#include "opsauto.h"
#include "reglages.h"
#include "routines.h"
#include "routines_textes.h"
#include "saisie.h"
#include "sons.h"
#include "wSaisie_p.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using wSaisieOutils::egauxSansCasse;

namespace {

// A date part that passed its check, with its leading zeros. A fraction
// typed with the locale's decimal mark is dropped, whatever that mark.
QString enChiffres(const QString &texte, int n)
{
    return CompleteZeros(QString::number(LectureSaisie::entier(texte)), n);
}

} // namespace

// ============================================================================
// OK: checking and writing one operation
// ============================================================================

void wSaisie::BouttonOK_Action()
{
    Compte *c = compte();
    if (!c)
        return;
    auto refuse = [this](const QString &message) { AfficheErreur(message, this); };

    oLigne ligne;
    ligne.pointage = Saisie::marquePointage(m_FieldPointage->text(), PointageSave);

    // Month, year, day: each part that passes becomes the account's proposed
    // date at once, even when a later check fails.
    if (!Saisie::moisValide(m_FieldMois->text()))
        return refuse(Erreurs::erreur03());
    ecritChamp(m_FieldMois, enChiffres(m_FieldMois->text(), 2), 2);
    ligne.mois = m_FieldMois->text();
    c->moissaisie = ligne.mois;

    if (!Saisie::anneeValide(m_FieldAnnee->text()))
        return refuse(Erreurs::erreur04());
    ecritChamp(m_FieldAnnee, enChiffres(m_FieldAnnee->text(), 4), 4);
    ligne.annee = m_FieldAnnee->text();
    c->anneesaisie = ligne.annee;

    NbreJoursSaisie();
    SetBtOpeAutos();
    if (!Saisie::jourValide(m_FieldJour->text(), NbreJoursDuMoisSaisie))
        return refuse(Erreurs::erreur02());
    ecritChamp(m_FieldJour, enChiffres(m_FieldJour->text(), 2), 2);
    ligne.jour = m_FieldJour->text();
    c->joursaisie = ligne.jour;

    // Nature; a cheque carries its number in its place.
    if (m_MenuType->currentIndex() < 0)
        return refuse(Erreurs::erreur05());
    const bool cheque = egauxSansCasse(m_MenuType->currentText(), routines::nature00());
    const QString numero = LectureSaisie::sansSeparateurs(m_FieldCheque->text());
    if (cheque) {
        if (!Saisie::estNumeroCheque(numero))
            return refuse(Erreurs::erreur10());
        ligne.nature = numero;
    } else {
        ligne.nature = m_MenuType->currentText();
    }

    if (m_FieldDebit->text() == QLatin1String(" "))
        m_FieldDebit->clear();
    if (m_FieldCredit->text() == QLatin1String(" "))
        m_FieldCredit->clear();
    const Saisie::Resultat verifie = Saisie::verifie(
        {m_FieldLibelle->currentText(), m_MenuCategorie->currentIndex() >= 0, m_FieldDebit->text(),
         m_FieldCredit->text()});
    if (!verifie.ok())
        return refuse(Saisie::message(verifie.erreur));
    // A known libellé (a completion accepted, or typed in another case) is
    // written as the index spells it: one libellé, one spelling in the rows.
    ligne.description = compte()->orthographeConnue(verifie.libelle);
    ligne.code = m_MenuCategorie->currentText();
    ligne.debit = verifie.debit;
    ligne.credit = verifie.credit;

    // Writing: a modification replaces the operation that was loaded, found
    // by its identity whatever happened to the list since.
    const bool nouvelle = pNumOp < 0 || pIdOp == 0;
    const Compte::EcritureSaisie ecriture = c->enregistreSaisie(ligne, nouvelle ? 0 : pIdOp, cheque, numero);
    if (!ecriture.ecrite) {
        // Deleted meanwhile: nothing is written, and the form now holds a
        // new operation (what was typed stays, to be entered again at will).
        Interaction::bip();
        pNumOp = -1;
        pIdOp = 0;
        PointageSave.clear();
        return;
    }
    montreLibelleAjoute(ecriture.rangLibelle);

    // The account's next cheque number is shown after a cheque and after a
    // modification; after another new operation the field keeps what it holds.
    if (!nouvelle || cheque)
        m_FieldCheque->setText(LectureSaisie::septChiffres(Val(c->numerocheque)));
    pNumOp = -1;
    pIdOp = 0;

    // Ready for the next entry: date, nature and cheque number stay.
    m_FieldPointage->clear();
    PointageSave.clear();
    m_FieldLibelle->setCurrentIndex(-1);
    m_FieldLibelle->setEditText(QString());
    m_MenuLibelle->setCurrentIndex(-1);
    m_MenuCategorie->setCurrentIndex(-1);
    m_FieldDebit->clear();
    m_FieldDebit->setCursorPosition(0);
    m_FieldCredit->clear();
    m_FieldCredit->setCursorPosition(0);
    m_debitModele.oublie();
    m_creditModele.oublie();
    m_CBpointage->setChecked(false);

    JoueSon(gSons.value(SonValidation));
    emit operationEcrite();
}

void wSaisie::montreLibelleAjoute(int rang)
{
    if (rang < 0)
        return;
    Compte *c = compte();
    auto *modele = qobject_cast<ModeleIndexLibelles *>(m_FieldLibelle->model());
    // The completion's list follows the index row by row while it was in
    // step with it before the libellé came in; otherwise it is read again
    // (a list still waiting for the index: writing it has just made it).
    const IndexLibelles &index = c->indexLibelles();
    const bool enPhase = !m_attenteLibelles && modele->rowCount() == index.size() - 1;
    if (enPhase) {
        modele->montreAjout(index, rang);
    } else {
        rafraichitListeLibelles();
    }
}

// ============================================================================
// One month's automatic operations
// ============================================================================

void wSaisie::EcritOpMens_MouseMove(int, int, bool touchesAlt)
{
    if (touchesAlt)
        m_EcritOpMens->setEnabled(true);
    else
        SetBtOpeAutos();
}

bool wSaisie::EcritOpMens_MouseWheel(int, int, int, int)
{
    m_EcritOpMens->setEnabled(true);
    return false;
}

void wSaisie::EcritOpMens_Action()
{
    Compte *c = compte();
    if (!c)
        return;
    if (!Saisie::moisValide(m_FieldMois->text()))
        return AfficheErreur(Erreurs::erreur03(), this);
    if (!Saisie::anneeValide(m_FieldAnnee->text()))
        return AfficheErreur(Erreurs::erreur04(), this);
    EcritOpAutosDuMois(*c, m_FieldMois->text(), m_FieldAnnee->text());
    m_EcritOpMens->setEnabled(false);
}
