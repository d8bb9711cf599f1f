#pragma once
// WAutoMois: the window of an account's monthly automatic operations.
//
// One for the whole program: WAutoMois::instance() is the accessor (the open
// window, else a new one). The account window's "Operations Auto mensuelles"
// shows it and binds it with Get(compte, window) (see opsautofenetres.h).
// The window works on its own copy of the rows and copies the whole list back
// into the account (Compte::FieldOpAutoMois) after every addition, change,
// deletion and move, and when it closes.
#include "fenetrelisteopauto.h"

class oLigne;

class WAutoMois : public FenetreListeOpAuto
{
    Q_OBJECT
public:
    static WAutoMois *instance();
    static WAutoMois *existante(); // null when not open

    // Binds the window to the account held by `fenetre` and loads its rows.
    void Get(Compte *compte, QWidget *fenetre) { lieCompte(compte, fenetre); }

    // A new operation in day order (pads ligne.jour), then copied back.
    void EcritOperation(oLigne &ligne);
    // Rewrites that row in place, then copies back.
    void RemplaceOperation(int row, oLigne &ligne);
    // 1-based place of a new row with that day.
    int CalIndex(const QString &jour) const;
    void Classement(int index, const oLigne &ligne);
    void CopyOpAuto() override;

    void Boutonsaisie_Action() override;
    void ModifOperation() override;
    void SupOperations() override;
    void Event_EnableMenuItems() override;
    void Event_Close() override;

private:
    WAutoMois();
    void charge() override;
    void ecritLigne(int row, const oLigne &ligne);
};
