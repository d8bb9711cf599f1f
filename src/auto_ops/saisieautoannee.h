#pragma once
// SaisieAutoAnnee: the floating form in which one yearly automatic operation
// is typed or changed: its day, the months it falls in (cb01..cb12), whether
// "Blow" announces its writing (cbBeep), its nature, libellé, category and
// amounts. One for the whole program (instance()); the yearly list window
// loads it with Get and receives the operation back. Its position is one
// program-wide pair, gSaisieAutoAnneeLeft / gSaisieAutoAnneeTop.
#include "formeopauto.h"

class oLigne;
class WAutoAnnee;

class SaisieAutoAnnee : public FormeOpAuto
{
    Q_OBJECT
public:
    static SaisieAutoAnnee *instance(); // creates it (and runs Event_Open) when needed
    static SaisieAutoAnnee *existante();

    QPointer<WAutoAnnee> pCompte;

    // Month boxes, January = 1; their labels (StaticText3, 4, 7..16).
    QCheckBox *cb(int mois) const { return m_cb[qBound(1, mois, 12) - 1]; }
    QLabel *etiquetteMois(int mois) const { return m_etiquettes[qBound(1, mois, 12) - 1]; }
    QCheckBox *cbBeep() const { return m_beep; }

    void Get(WAutoAnnee *parent, int index, const oLigne &ligne);
    void PushButton1_Action() override;
    void PushButton2_Action() override;
    void Event_Open();
    void Event_Moved();
    void Event_Close();

protected:
    void moveEvent(QMoveEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    SaisieAutoAnnee();
    QCheckBox *m_cb[12] = {};
    QLabel *m_etiquettes[12] = {};
    QCheckBox *m_beep = nullptr;
    bool m_ouverte = false;
};
