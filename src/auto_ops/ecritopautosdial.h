#pragma once
// EcritOpAutosDial: the sheet "Voulez-vous écrire les opérations
// automatiques ?" shown on an account window when reading the account finds
// two months or more of automatic operations due. OK writes them
// (AjouteOpAuto, then CalcSolde); Annuler writes nothing, so the question
// comes back at the next opening.
//
// One for the whole program. It does not hold up the reading: the question is
// put once the reading has returned to the event loop. It holds its account
// through a QPointer and does nothing once the account has closed: a
// question still waiting its turn then is not asked at all.
// Tests answer it with Interaction::pousseReponse("OK") / ("Cancel"); the
// question is recorded as "EcritOpAutosDial".
#include <QDialog>
#include <QPointer>

#include "compte.h"

class Compte;
class QLabel;
class QPushButton;

class EcritOpAutosDial : public QDialog
{
    Q_OBJECT
public:
    static EcritOpAutosDial *instance();

    // The window holding the bound account (the sheet's window).
    QPointer<QWidget> pcompte;

    QLabel *Canvas1() const { return m_canvas; }
    QLabel *STerreur() const { return m_question; }
    QPushButton *PushButton1() const { return m_ok; }
    QPushButton *PushButton2() const { return m_annuler; }

    // Binds the sheet to an account and the window that holds it.
    void Get(Compte *compte, QWidget *fenetre);
    // The same for an account without a window (tests, tools).
    void GetCompte(Compte *compte) { Get(compte, nullptr); }
    // Puts the question on the window once control is back in the event loop.
    void ShowWithin(QWidget *fenetre);
    void PushButton1_Action();
    void PushButton2_Action();

private:
    EcritOpAutosDial();
    void pose();
    QLabel *m_canvas;
    QLabel *m_question;
    QPushButton *m_ok;
    QPushButton *m_annuler;
    QPointer<Compte> m_compte;
    QMetaObject::Connection m_fermeture;
    QPointer<QWidget> m_parent;
    QString m_reponse;
    bool m_posee = false;   // a question is waiting to be put or is up
};
