/*
 * Thin forwarders from the account window to the shell's sound player, error sheet and question
 * sheets.
 */
#include "servicesfenetre.h"

#include "erreurwindow.h"
#include "feuillemodifie.h"
#include "feuilles.h"
#include "reglages.h"
#include "sons.h"

namespace ServicesFenetre {

void joueSon(int slot) { JoueSon(gSons.value(slot)); }

QWidget *afficheErreur(const QString &message, QWidget *parent)
{
    AfficheErreur(message, parent);
    // The shared error window is returned once AfficheErreur has put the message up.
    return ErreurWindow::instance();
}

QString questionEnregistrer(QWidget *parent) { return SaveChanges::demande(parent); }

QString questionSupprimer(QWidget *parent) { return Suppression::demande(parent); }

QString questionRemplacer(QWidget *parent, const QString &nom) { return FichierModifie::demande(parent, nom); }

}
