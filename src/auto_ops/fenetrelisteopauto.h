#pragma once
// What the monthly (WAutoMois) and yearly (WAutoAnnee) list windows share:
// one window for the whole program, bound to one account at a time, with its
// own copy of the account's hidden list, three buttons, a contextual menu and
// the File menu's Save and Close.
//
// The window is bound to an account (and, for the sheets it shows, the
// window that holds it) and lets go of it when the account closes
// (Compte::fermeture) or goes: from then on it copies nothing back and saves
// nothing, and it closes itself.
#include <QMainWindow>
#include <QPointer>

#include "compte.h"
#include "listeopauto.h"
#include "menu.h"

class Compte;
class oLigne;
class QAction;
class QWidget;
class QMenu;
class QPushButton;
class QTableView;

class FenetreListeOpAuto : public QMainWindow
{
    Q_OBJECT
public:
    ~FenetreListeOpAuto() override;

    // The window holding the account whose automatic operations are shown.
    QPointer<QWidget> pWindow;
    // The bound account; null before the first binding and once its window closed.
    Compte *compte() const { return m_compte.data(); }

    QTableView *ListOperation() const { return m_liste; }
    QPushButton *Boutonsaisie() const { return m_saisie; }
    QPushButton *ButtonModif() const { return m_modif; }
    QPushButton *ButtonSup() const { return m_sup; }
    ModeleListeOpAuto *lignes() const { return m_modele; }

    // Selected row, -1 when none.
    int ListIndex() const;
    void setListIndex(int row);

    // A form remembers these when it is loaded: when either has changed by
    // its OK, the row number it holds may name another operation (or
    // another account) and it writes nothing.
    int generationCompte() const { return m_generationCompte; }
    int generationLignes() const { return m_generationLignes; }

    // Binds the window to an account and loads its rows; `fenetre` is the
    // window holding the account (none for tests and tools).
    void lieCompte(Compte *compte, QWidget *fenetre = nullptr);

    virtual void Boutonsaisie_Action() = 0;
    void ButtonModif_Action() { ModifOperation(); }
    void ButtonSup_Action() { SupOperations(); }
    void ListOperation_Change();
    virtual void ModifOperation() = 0;
    virtual void SupOperations() = 0;
    virtual void CopyOpAuto() = 0;

    void AddMenuHandlers();
    virtual void Event_EnableMenuItems() = 0;
    void Event_Open();
    virtual void Event_Close() = 0;
    bool Event_ConstructContextualMenu(QMenu *base);
    bool Event_ContextualMenuAction(QAction *item);
    bool _FileFermer_Action();
    bool _FileSave_Action();

    // A row dragged to another place: copied back into the account at once.
    void DeplaceLigne(int de, int avant);

signals:
    // The account or the numbering of the rows changed (see generation*).
    void cibleModifiee();

protected:
    // Sizes the window so that its content area (below the menu bar, when
    // the bar is drawn in the window) is largeur x hauteur, as designed.
    void resizeContenu(int largeur, int hauteur);
    FenetreListeOpAuto(int nbColonnes, const QString &entetes, const QString &largeurs);
    void placeControles(int xSaisie, int lSaisie, int xModif, int lModif, int xSup, int lSup,
                        int hauteurListe);

    // Binding: remembers the account (and its window) and follows its closing.
    void lie(QWidget *fenetre, Compte *compte);
    // Fills the window's rows from the bound account's hidden list.
    virtual void charge() = 0;
    // The record a new operation starts from: the account's entry date, " ".
    static oLigne ligneNouvelle(const Compte &compte);
    // The record a form is loaded with to change `row` (columns 0 to 7).
    oLigne ligneDeLaListe(int row) const;
    // Deletes the selected row once the user confirms; the question is shown
    // for `parentQuestion` (null: for the whole application).
    void supprimeChoisie(QWidget *parentQuestion);
    // Save is always available; the menu item that opens this window is not.
    void activeMenus(QAction *itemDeCetteFenetre);
    // Every change the user makes marks the account modified.
    void marqueModifie();
    void renumerote();
    void ligneDeplacee(int vers);

    void closeEvent(QCloseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void compteFerme();

    QPointer<Compte> m_compte;
    QMetaObject::Connection m_fermeture;
    QMetaObject::Connection m_detruit;
    ModeleListeOpAuto *m_modele;
    QTableView *m_liste;
    QPushButton *m_saisie;
    QPushButton *m_modif;
    QPushButton *m_sup;
    int m_generationCompte = 0;
    int m_generationLignes = 0;
    int m_hautListe = 93;
    Menu::Inscription m_menu{this}; // last: the first to go
};
