#pragma once
// DialStat: the sheet where the period of the statistics is chosen, a start
// and an end date of three popups each (day, month, year). One for the whole
// program: OK and Annuler hide it, and the next opening shows it again.
//
//   DialStat *d = DialStat::instance();
//   d->ShowWithin(fenetre);   // window-modal on the account window, returns at once
//   d->Get(fenetre);          // years of the account, choices from the stored period
//
// OK stores the period (gStatJourDebut ... gStatAnneeFin, whole numbers
// without leading zero), computes and shows the statistics window, then
// hides. The popups always hold a choice: a stored day or year that they do
// not offer selects the nearest row they do.
//
// It holds its account window through a QPointer: once that window has
// closed, OK stores the period and computes nothing, and Save does nothing.
#include <QDialog>
#include <QPointer>

#include "menu.h"

class Fenetre1;
class QComboBox;
class QLabel;
class QPushButton;

class DialStat : public QDialog
{
    Q_OBJECT
public:
    static DialStat *instance();
    // The sheet if one exists, without making one.
    static DialStat *existant();

    QPointer<Fenetre1> pcompte;

    QLabel *StaticText1() const { return m_textes[0]; }
    QLabel *StaticText2() const { return m_textes[1]; }
    QLabel *StaticText3() const { return m_textes[2]; }
    QLabel *StaticText4() const { return m_textes[3]; }
    QLabel *StaticText5() const { return m_textes[4]; }
    QLabel *StaticText6() const { return m_textes[5]; }
    QLabel *StaticText7() const { return m_textes[6]; }
    QLabel *StaticText8() const { return m_textes[7]; }
    QPushButton *PushButton1() const { return m_ok; }
    QPushButton *PushButton2() const { return m_annuler; }
    QComboBox *PopJourDeb() const { return m_jourDeb; }
    QComboBox *PopJourFin() const { return m_jourFin; }
    QComboBox *PopMoisDeb() const { return m_moisDeb; }
    QComboBox *PopMoisFin() const { return m_moisFin; }
    QComboBox *PopAnneeDeb() const { return m_anneeDeb; }
    QComboBox *PopAnneeFin() const { return m_anneeFin; }

    // Shows the sheet on the account window, window-modal, and returns at once.
    void ShowWithin(QWidget *fenetre);
    void Get(Fenetre1 *compte);
    void NbreJoursDebut();
    void NbreJoursFin();

    void PushButton1_Action();
    void PushButton2_Action();
    void PopMoisDeb_Change() { NbreJoursDebut(); }
    void PopMoisFin_Change() { NbreJoursFin(); }
    void PopAnneeDeb_Change() { NbreJoursDebut(); }
    void PopAnneeFin_Change() { NbreJoursFin(); }

    void AddMenuHandlers();
    void Event_EnableMenuItems();
    bool _FileSave_Action();

protected:
    void reject() override; // Escape: as Annuler
    void paintEvent(QPaintEvent *e) override;

private:
    DialStat();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void nbreJours(QComboBox *jour, QComboBox *mois, QComboBox *annee);

    QLabel *m_textes[8] = {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_annuler = nullptr;
    QComboBox *m_jourDeb = nullptr;
    QComboBox *m_jourFin = nullptr;
    QComboBox *m_moisDeb = nullptr;
    QComboBox *m_moisFin = nullptr;
    QComboBox *m_anneeDeb = nullptr;
    QComboBox *m_anneeFin = nullptr;
    Menu::Inscription m_menu{this}; // last: the first to go
};

// The account window's "draw the statistics": the statistics window computes
// this account for the stored period and is shown, whether or not the period
// was accepted.
void DrawStatistiques(Fenetre1 *fenetre);
// The account window's statistics command, after it has sorted its list by
// date: the period sheet on that window.
void OuvreStatistiques(Fenetre1 *fenetre);
// Hands the statistics command to the account windows (once, at start-up).
void installeStatistiques();
