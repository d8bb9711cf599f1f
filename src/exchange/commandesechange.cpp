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
#include "lignes.h"
#include "mechange.h"
#include "mmenu.h"
#include "mstockage.h"
#include "montant.h"
#include "prefs.h"
#include "saisie.h"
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

namespace {
// The folder a window's import or export dialog shows first: the one its
// last answer there was in, while it is still there; otherwise the
// account's own folder, or the home folder for an account not yet saved,
// never the folder the program happened to be started from.
QString dossierDuDialogue(const Fenetre1 *fenetre, const QString &dernier)
{
    if (!dernier.isEmpty() && QFileInfo(dernier).isDir())
        return dernier;
    if (!fenetre->myFile.isEmpty())
        return QFileInfo(fenetre->myFile).absolutePath();
    return QDir::homePath();
}
} // namespace

namespace Echange {

QString messageMontantHorsLimite(qint64 ligne)
{
    return mEchange::MontantHorsLimite().arg(QString::number(ligne), Montant::deCentimes(kPlafondImport).affichage());
}

QString messageTexteTropLong(qint64 ligne)
{
    return mEchange::TexteTropLong().arg(QString::number(ligne),
                                         QString::number(LecteurLignes::kOctetsMaxChamp >> 20));
}

QString messageDateIncorrecte(qint64 ligne, const QString &date)
{
    return mEchange::DateIncorrecte().arg(QString::number(ligne), date, QString::number(Saisie::kPremiereAnnee),
                                          QString::number(Saisie::kDerniereAnnee));
}

void FileImport(Fenetre1 *fenetre)
{
    const QString chemin = Interaction::fichierAOuvrir(
        fenetre, mMenu::mImporter(), FileTypes::filtre(QStringLiteral("text/tab;text/csv")),
        dossierDuDialogue(fenetre, fenetre->dossierImport));
    if (chemin.isEmpty())
        return;
    fenetre->dossierImport = QFileInfo(chemin).absolutePath();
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
    case Erreur::TexteTropLong:
        AfficheErreur(messageTexteTropLong(r.import.numeroLigneRefusee), fenetre);
        break;
    case Erreur::DateIncorrecte:
        AfficheErreur(messageDateIncorrecte(r.import.numeroLigneRefusee, r.import.dateRefusee), fenetre);
        break;
    case Erreur::DateAbsente:
        AfficheErreur(mEchange::LigneSansDate().arg(r.import.numeroLigneRefusee), fenetre);
        break;
    case Erreur::Lecture:
        // The file and why: too large, not a regular file, not readable.
        AfficheErreur(r.raison.isEmpty()
                          ? Erreurs::erreur09()
                          : mStockage::LectureImpossible().arg(Disque::nomDuFichier(chemin), r.raison),
                      fenetre);
        break;
    case Erreur::FormatInconnu:
        // Said of the file chosen: "the save failed" would name nothing.
        AfficheErreur(mEchange::ImportFormatInconnu().arg(Disque::nomDuFichier(chemin)), fenetre);
        break;
    case Erreur::Ecriture:
        AfficheErreur(Erreurs::erreur11(), fenetre);
        break;
    }
}

namespace {
// Why an export of `plage` from `fenetre` may not write `chemin`; empty when
// it may.
QString refusExport(const Fenetre1 *fenetre, const PlageLignes &plage, const QString &chemin)
{
    // An open account's file is replaced only by a save of that account:
    // a range written over it, or anything written over another window's
    // file, would lose the operations left out the next time it is read.
    const bool sauvegarde = FormatDuNom(chemin) == Format::Compte && plage.derniere >= 1;
    if (const Fenetre1 *proprietaire = Fenetre1::fenetreDuFichier(chemin);
        proprietaire && !(proprietaire == fenetre && sauvegarde))
        return mEchange::ExportSurCompteOuvert().arg(Disque::nomDuFichier(chemin));
    // Nor is the settings file, which holds the settings alone.
    if (Prefs::estFichierReglages(chemin))
        return mEchange::ExportSurReglages().arg(Disque::nomDuFichier(chemin));
    return QString();
}
} // namespace

void FileExporter(Fenetre1 *fenetre)
{
    ModeleOperations &liste = fenetre->compte()->ListOperation;
    if (liste.nbLignes() == 0)
        return;
    const PlageLignes plage = PlageDesCommandes(liste);
    // The window's title is proposed, in the folder of the last export from
    // this window, or beside the account.
    const QString propose = QDir(dossierDuDialogue(fenetre, fenetre->dossierExport))
                                .filePath(fenetre->windowTitle().remove(QLatin1String("[*]")));
    // A file the export will refuse is refused in the dialog, before it asks
    // whether to replace it; the dialog stays for another name.
    const auto refus = [fenetre, plage](const QString &chemin) { return refusExport(fenetre, plage, chemin); };
    // What is replaced is what the name is as the user answers.
    Disque::Reponse reponse;
    const QString chemin = Interaction::fichierAEnregistrer(
        fenetre, mMenu::mExporter(), propose,
        FileTypes::filtre(QString::fromLatin1(FileTypes::Export)), QString(), refus,
        [&reponse](const QString &c, bool repondu) { return reponse.prends(c, repondu); });
    if (chemin.isEmpty())
        return;
    const Disque::Choix choix = reponse.pour(chemin);
    fenetre->dossierExport = QFileInfo(chemin).absolutePath();
    if (const QString pourquoi = refus(chemin); !pourquoi.isEmpty()) {
        AfficheErreur(pourquoi, fenetre);
        return;
    }
    // Said of the file named, with the endings that are written: "could not
    // be saved" alone would leave the user guessing why.
    const Format format = FormatDuNom(chemin);
    if (format == Format::Inconnu) {
        AfficheErreur(mEchange::ExportFormatInconnu().arg(Disque::nomDuFichier(chemin)), fenetre);
        return;
    }
    if (format == Format::Compte) {
        if (QString raison; !fenetre->SaveOperation(chemin, plage.premiere, plage.derniere, false, &raison, choix))
            AfficheErreur(Stockage::messageEcriture(chemin, raison), fenetre);
        return;
    }
    if (const ResultatFichier r = ExporteFichier(liste, chemin, plage.premiere, plage.derniere, choix);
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
