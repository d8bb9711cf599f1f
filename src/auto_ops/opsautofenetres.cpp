/*
 * Opens the single monthly or yearly list window, or the question sheet, by showing it first and
 * then loading it with the account and its window.
 */
#include "opsautofenetres.h"

void OuvreWAutoMois(Compte *compte, QWidget *fenetre)
{
    WAutoMois *w = WAutoMois::instance();
    w->show();
    w->raise();
    w->Get(compte, fenetre);
}

void OuvreWAutoAnnee(Compte *compte, QWidget *fenetre)
{
    WAutoAnnee *w = WAutoAnnee::instance();
    w->show();
    w->raise();
    w->get(compte, fenetre);
}

void DemandeEcritureOpAutos(Compte *compte, QWidget *fenetre)
{
    EcritOpAutosDial *d = EcritOpAutosDial::instance();
    d->ShowWithin(fenetre);
    d->Get(compte, fenetre);
}
