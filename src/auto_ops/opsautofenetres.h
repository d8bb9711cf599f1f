#pragma once
// The automatic-operation windows as the rest of the program opens them. They
// bind to an account (Compte) and to the window that holds it, which only
// serves as the parent of their sheets: this library knows nothing of the
// account window.
//
// The application hands these to the account window's registry at start-up
// (Fenetre1::services(): opAutoMois, opAutoAnnee, questionOpAutos), with the
// "Blow" sound of flagged yearly operations (OpsAuto::installeSonBlow).
//  - reading an account, once the window is filled and shown, whatever the
//    number of operations it holds, the storage runs
//        OpsAuto::VerifieOpAutos(compte, demande)
//    One month due is written at once; two or more call `demande`, which puts
//    the question sheet EcritOpAutosDial on the window without holding up
//    the reading.
#include "ecritopautosdial.h"
#include "saisieautoannee.h"
#include "saisieautomois.h"
#include "wautoannee.h"
#include "wautomois.h"

class Compte;
class QWidget;

void OuvreWAutoMois(Compte *compte, QWidget *fenetre);   // WAutoMois: Show, then Get
void OuvreWAutoAnnee(Compte *compte, QWidget *fenetre);  // WAutoAnnee: Show, then get
// The sheet for two months or more: ShowWithin(fenetre), then Get.
void DemandeEcritureOpAutos(Compte *compte, QWidget *fenetre);
