// Fenetre1: the balance fields, and the initial balance's edit (opened by a
// double click, confirmed by Return or by leaving the field).
#include "fenetre1.h"

#include "compte.h"
#include "erreurs.h"
#include "interaction.h"
#include "saisie.h"
#include "servicesfenetre.h"

#include <QLineEdit>

// A missing or read-only field means no edit is open, and the result is true. An open edit is
// locked and then validated. If it is rejected, the result is false, and valideSoldeInit has
// already restored the previous text. Otherwise the account applies the new balance.
bool Fenetre1::confirmeSoldeInitEnCours()
{
    QLineEdit *e = FieldSoldeInit();
    if (!e || e->isReadOnly())
        return true;
    verrouilleSoldeInit();
    if (!valideSoldeInit())
        return false;
    m_compte->appliqueSoldeInit();
    return true;
}

// This applies the balance that a Return-confirmed edit flagged. The flag is not cleared here.
bool Fenetre1::Event_KeyDown(const QString &)
{
    if (bModifSoldeInit)
        m_compte->appliqueSoldeInit();
    return false;
}

// Two mouse downs at most 20 ticks apart count as a double click and open the field: a click at
// 1015 after one at 1000 opens it. The old text is saved only while the field is still read-only,
// so a second double click keeps the first saved value.
bool Fenetre1::FieldSoldeInit_MouseDown(int, int)
{
    const qint64 maintenant = Ticks();
    if (maintenant - TicksFieldInit <= 20) {
        QLineEdit *e = FieldSoldeInit();
        if (e->isReadOnly())
            m_soldeInitAvant = e->text();
        e->setReadOnly(false);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0, 0));
        e->setPalette(p);
        Interaction::bip();
    }
    // The time is stored on every click, so the next click is compared with this one.
    TicksFieldInit = qint32(maintenant);
    return false;
}

bool Fenetre1::FieldSoldeInit_KeyDown(const QString &key)
{
    if (key == QString(QChar(13)) || key == QString(QChar(3))) {
        // The open state is read before verrouilleSoldeInit makes the field read-only.
        const bool etaitOuvert = !FieldSoldeInit()->isReadOnly();
        verrouilleSoldeInit();
        if (etaitOuvert && valideSoldeInit())
            bModifSoldeInit = true;
    }
    return false;
}

void Fenetre1::FieldSoldeInit_LostFocus()
{
    const bool etaitOuvert = !FieldSoldeInit()->isReadOnly();
    verrouilleSoldeInit();
    if (etaitOuvert)
        valideSoldeInit();
}

void Fenetre1::verrouilleSoldeInit()
{
    QLineEdit *e = FieldSoldeInit();
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::white);
    e->setPalette(p);
    e->deselect();
}

bool Fenetre1::valideSoldeInit()
{
    QLineEdit *e = FieldSoldeInit();
    QString local;
    const bool tropGrand = !Saisie::dansLePlafond(e->text());
    // A text over the ceiling gets its own error. One the account cannot read gets erreur10. Both
    // restore the text saved when the edit opened.
    if (tropGrand || !m_compte->saisitSoldeInit(e->text(), &local)) {
        e->setText(m_soldeInitAvant);
        ServicesFenetre::afficheErreur(tropGrand ? Erreurs::MontantTropGrand() : Erreurs::erreur10(), this);
        return false;
    }
    // The account's own form of the amount replaces what was typed and becomes the new text to
    // restore.
    e->setText(local);
    m_soldeInitAvant = local;
    return true;
}

void Fenetre1::synchroniseSoldes()
{
    FieldSoldeInit()->setText(m_compte->FieldSoldeInit());
    FieldSoldeBanque()->setText(m_compte->FieldSoldeBanque());
}
