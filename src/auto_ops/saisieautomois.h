#pragma once
// SaisieAutoMois: the floating form in which one monthly automatic operation
// is typed or changed. One for the whole program (instance()); the monthly
// list window loads it with Get and receives the operation back.
#include "formeopauto.h"

class oLigne;
class WAutoMois;

class SaisieAutoMois : public FormeOpAuto
{
    Q_OBJECT
public:
    static SaisieAutoMois *instance(); // creates it (and runs Event_Open) when needed
    static SaisieAutoMois *existante();

    // The list window the form writes back to.
    QPointer<WAutoMois> pCompte;

    QLineEdit *FieldPointage() const { return m_pointage; }

    void Get(WAutoMois *parent, int index, const oLigne &ligne);
    void PushButton1_Action() override;
    void PushButton2_Action() override;
    void Jourdown() { JourDown(); }
    void Event_Open();
    void Event_Moved();

protected:
    void moveEvent(QMoveEvent *e) override;

private:
    SaisieAutoMois();
    QLineEdit *m_pointage = nullptr;
    bool m_placement = false;
};
