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
    // The same, one accessor per control.
    QLabel *StaticText3() const { return m_etiquettes[0]; }
    QCheckBox *cb01() const { return m_cb[0]; }
    QLabel *StaticText4() const { return m_etiquettes[1]; }
    QCheckBox *cb02() const { return m_cb[1]; }
    QLabel *StaticText7() const { return m_etiquettes[2]; }
    QCheckBox *cb03() const { return m_cb[2]; }
    QLabel *StaticText8() const { return m_etiquettes[3]; }
    QCheckBox *cb04() const { return m_cb[3]; }
    QLabel *StaticText9() const { return m_etiquettes[4]; }
    QCheckBox *cb05() const { return m_cb[4]; }
    QLabel *StaticText10() const { return m_etiquettes[5]; }
    QCheckBox *cb06() const { return m_cb[5]; }
    QLabel *StaticText11() const { return m_etiquettes[6]; }
    QCheckBox *cb07() const { return m_cb[6]; }
    QLabel *StaticText12() const { return m_etiquettes[7]; }
    QCheckBox *cb08() const { return m_cb[7]; }
    QLabel *StaticText13() const { return m_etiquettes[8]; }
    QCheckBox *cb09() const { return m_cb[8]; }
    QLabel *StaticText14() const { return m_etiquettes[9]; }
    QCheckBox *cb10() const { return m_cb[9]; }
    QLabel *StaticText15() const { return m_etiquettes[10]; }
    QCheckBox *cb11() const { return m_cb[10]; }
    QLabel *StaticText16() const { return m_etiquettes[11]; }
    QCheckBox *cb12() const { return m_cb[11]; }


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
    void etiquetteDeJanvier(QLabel *etiquette, const QString &texte);
    QCheckBox *m_cb[12] = {};
    QLabel *m_etiquettes[12] = {};
    QCheckBox *m_beep = nullptr;
    bool m_ouverte = false;
};
