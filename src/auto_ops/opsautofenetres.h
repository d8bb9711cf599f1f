#pragma once
// The automatic operations as the account window reaches them.
//
// For the account window (Fenetre1):
//  - menu item "OpAutoMois":  OuvreWAutoMois(this);  then bmodif = true
//  - menu item "OpAutoAnnee": OuvreWAutoAnnee(this); then bmodif = true
//    (or install the two through Fenetre1::services(): see installeOpsAutoFenetres)
//  - reading an account (Lecture), once the window is filled and shown, whatever
//    the number of operations it holds:
//        OpsAuto::VerifieOpAutos(*compte(), [this] { DemandeEcritureOpAutos(this); });
//    One month due is written at once; two or more put the question sheet
//    EcritOpAutosDial on the window, which does not hold up the reading.
//  - Fenetre1::AjouteOpAuto(): ::AjouteOpAuto(*compte()) (opsauto.h).
//
// The program calls installeOpsAutoFenetres() once at start-up: it hands the
// two list windows to Fenetre1::services() and the "Blow" sound to the
// writing of flagged yearly operations. Any of the functions below does the
// same on first use, so forgetting it costs nothing but a silent "Blow" at the
// first reading.
#include "ecritopautosdial.h"
#include "saisieautoannee.h"
#include "saisieautomois.h"
#include "wautoannee.h"
#include "wautomois.h"

class Fenetre1;

void installeOpsAutoFenetres();
void OuvreWAutoMois(Fenetre1 *fenetre);   // WAutoMois: Show, then Get(fenetre)
void OuvreWAutoAnnee(Fenetre1 *fenetre);  // WAutoAnnee: Show, then get(fenetre)
// The sheet for two months or more: ShowWithin(fenetre), then Get(fenetre).
void DemandeEcritureOpAutos(Fenetre1 *fenetre);
