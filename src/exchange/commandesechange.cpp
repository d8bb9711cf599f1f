#include "commandesechange.h"

#include <QDir>
#include <QFileInfo>

#include "compte.h"
#include "disque.h"
#include "echange.h"
#include "erreurs.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "impressionliste.h"
#include "interaction.h"
#include "mechange.h"
#include "mmenu.h"
#include "mstockage.h"
#include "montant.h"
#include "prefs.h"
#include "stockage.h"
#include "typesfichiers.h"

void installeEchange()
{
    Fenetre1::Services &s = Fenetre1::services();
    s.importer = &Echange::FileImport;
    s.exporter = &Echange::FileExporter;
    s.imprimer = &Echange::Print;
    s.formatImpression = &Echange::PrintSetup;
}

namespace Echange {

QString messageMontantHorsLimite(qint64 ligne)
{
    return mEchange::MontantHorsLimite().arg(QString::number(ligne), Montant::deCentimes(kPlafondImport).affichage());
}

void FileImport(Fenetre1 *fenetre)
{
    const QString chemin = Interaction::fichierAOuvrir(
        fenetre, mMenu::mImporter(), FileTypes::filtre(QStringLiteral("text/tab;text/csv")));
    if (chemin.isEmpty())
        return;
    Compte &compte = *fenetre->compte();
    const ResultatFichier r = ImporteFichier(compte, chemin);
    switch (r.erreur) {
    case Erreur::Aucune:
        break;
    case Erreur::MontantRefuse:
        AfficheErreur(mEchange::MontantIncorrect().arg(r.import.numeroLigneRefusee), fenetre);
        break;
    case Erreur::LigneNonReconnue:
        AfficheErreur(mEchange::LigneNonReconnue().arg(r.import.numeroLigneRefusee), fenetre);
        break;
    case Erreur::MontantHorsLimite:
        AfficheErreur(messageMontantHorsLimite(r.import.numeroLigneRefusee), fenetre);
        break;
    case Erreur::Lecture:
        // The file and why: too large, not a regular file, not readable.
        AfficheErreur(r.raison.isEmpty()
                          ? Erreurs::erreur09()
                          : mStockage::LectureImpossible().arg(Disque::nomDuFichier(chemin), r.raison),
                      fenetre);
        break;
    case Erreur::FormatInconnu:
    case Erreur::Ecriture:
        AfficheErreur(Erreurs::erreur11(), fenetre);
        break;
    }
}

void FileExporter(Fenetre1 *fenetre)
{
    ModeleOperations &liste = fenetre->compte()->ListOperation;
    if (liste.nbLignes() == 0)
        return;
    const PlageLignes plage = PlageDesCommandes(liste);
    // The window's title is proposed, in the account file's folder when it has one.
    QString propose = fenetre->windowTitle().remove(QLatin1String("[*]"));
    if (!fenetre->myFile.isEmpty())
        propose = QFileInfo(fenetre->myFile).absoluteDir().filePath(propose);
    const QString chemin = Interaction::fichierAEnregistrer(
        fenetre, mMenu::mExporter(), propose,
        FileTypes::filtre(QString::fromLatin1(FileTypes::Export)));
    if (chemin.isEmpty())
        return;
    // An open account's file is replaced only by a save of that account:
    // a range written over it, or anything written over another window's
    // file, would lose the operations left out the next time it is read.
    const bool sauvegarde = FormatDuNom(chemin) == Format::Compte && plage.derniere >= 1;
    // Nor is the settings file, which holds the settings alone.
    if (const Fenetre1 *proprietaire = Fenetre1::fenetreDuFichier(chemin);
        proprietaire && !(proprietaire == fenetre && sauvegarde)) {
        AfficheErreur(mEchange::ExportSurCompteOuvert().arg(Disque::nomDuFichier(chemin)), fenetre);
        return;
    }
    if (Prefs::estFichierReglages(chemin)) {
        AfficheErreur(mEchange::ExportSurReglages().arg(Disque::nomDuFichier(chemin)), fenetre);
        return;
    }
    if (FormatDuNom(chemin) == Format::Compte) {
        if (!fenetre->SaveOperation(chemin, plage.premiere, plage.derniere, false))
            AfficheErreur(Stockage::messageEcriture(chemin, Stockage::raisonDernierEchec()), fenetre);
        return;
    }
    if (const ResultatFichier r = ExporteFichier(liste, chemin, plage.premiere, plage.derniere);
        r.erreur != Erreur::Aucune)
        AfficheErreur(Stockage::messageEcriture(chemin, r.raison), fenetre);
}

void Print(Fenetre1 *fenetre, int premiere, int derniere)
{
    ImpressionListe(fenetre).Print(premiere, derniere);
}

void PrintSetup(Fenetre1 *fenetre)
{
    ImpressionListe(fenetre).PrintSetup();
}

} // namespace Echange
