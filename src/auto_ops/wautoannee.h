#pragma once
// WAutoAnnee: the window of an account's yearly automatic operations.
//
// One for the whole program: WAutoAnnee::instance() is the accessor. The
// account window's "Operations Auto Annuelles" shows it and binds it with
// get(compte, window) (see opsautofenetres.h). Rows come in order of their first month
// and day; the list is copied back into the account (Compte::FieldOpAutoAnnee)
// after every addition, change, deletion and move, and when it closes.
#include "fenetrelisteopauto.h"

class oLigne;

class WAutoAnnee : public FenetreListeOpAuto
{
    Q_OBJECT
public:
    static WAutoAnnee *instance();
    static WAutoAnnee *existante();

    // Binds the window to the account held by `fenetre` and loads its rows.
    void get(Compte *compte, QWidget *fenetre) { lieCompte(compte, fenetre); }

    // Adds a row at the place of its key (first month * 100 + day).
    void AjouteOperation(oLigne &ligne);
    // Rewrites row `row` from the record; the row does not move.
    void EcritOperation(int row, const oLigne &ligne);
    // 0-based place of a new row, by bisection on the key.
    int CalIndex(const QString &jour, const QString &mois) const;
    void classement(int place, const oLigne &ligne);
    // Copies the list back into the account and hides the yearly form.
    void CopyOpAuto() override;

    void Boutonsaisie_Action() override;
    void ModifOperation() override;
    void SupOperations() override;
    void Event_EnableMenuItems() override;
    void Event_Close() override;

private:
    WAutoAnnee();
    void charge() override;
    int cle(int row) const;
    void ecritLigne(int row, const oLigne &ligne);
    bool m_chargement = false;
};
