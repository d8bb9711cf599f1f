// Fenetre1: reading and saving the account through storage, the autosave,
// and closing the window.
#include "fenetre1.h"
#include "placement.h"

#include "compte.h"
#include "dialchercher.h"
#include "disque.h"
#include "erreurs.h"
#include "horloge.h"
#include "interaction.h"
#include "mechange.h"
#include "mfenetre1.h"
#include "mmenu.h"
#include "mstockage.h"
#include "opsauto.h"
#include "prefs.h"
#include "reglages.h"
#include "routines_textes.h"
#include "servicesfenetre.h"
#include "stockage.h"
#include "typesfichiers.h"
#include "wSaisie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <utility>

// ---- Files ------------------------------------------------------------------------

QRect Fenetre1::bornesDuCompte() const
{
    return QRect(m_compte->fenetreLeft, m_compte->fenetreTop, qMax(625, m_compte->fenetreWidth),
                 qMax(300, m_compte->fenetreHeight) + hauteurMenu());
}

void Fenetre1::copieFenetreVersCompte()
{
    const QRect g = geometry();
    // Where the stored bounds open the window, brought onto this screen, is
    // no place of the user's: they stay as they are.
    if (g == Placement::ouverture(this, bornesDuCompte()))
        return;
    m_compte->fenetreLeft = g.left();
    m_compte->fenetreTop = g.top();
    // The content's size, from the window's own (its layout may not have run yet).
    m_compte->fenetreWidth = g.width();
    m_compte->fenetreHeight = g.height() - hauteurMenu();
}

void Fenetre1::copieCompteVersFenetre()
{
    setColumnWidths(m_compte->largeursColonnes);
    setGeometry(bornesDuCompte());
    // The reading keeps the bounds near the screen; the frame goes wholly on it.
    Placement::ramene(this);
    FieldSoldeInit()->setText(m_compte->FieldSoldeInit());
    FieldSoldeBanque()->setText(m_compte->FieldSoldeBanque());
}

bool Fenetre1::Lecture(const QString &chemin)
{
    messageLecture.clear();
    Stockage::OptionsLecture options;
    if (QScreen *ecran = QGuiApplication::primaryScreen())
        options.zoneDisponible = ecran->availableGeometry();
    options.demandeOpAutos = [this, &chemin] {
        // The question is asked on the window, which must be up by then; it
        // does not hold up the rest of the reading. The window shows at its
        // own place and with its own name from the start.
        copieCompteVersFenetre();
        setWindowTitle(Disque::nomLisible(QFileInfo(chemin).fileName()));
        show();
        if (services().questionOpAutos)
            services().questionOpAutos(this);
    };
    int ligneVoulue = -1;
    options.positionneListe = [&ligneVoulue](int r) { ligneVoulue = r; };

    m_lectureEnCours = true;
    const Stockage::ResultatLecture r = Stockage::lisCompte(chemin, *m_compte, options);
    m_lectureEnCours = false;
    if (!r.ok()) {
        messageLecture = r.message;
        return false;
    }
    copieCompteVersFenetre();
    myFile = chemin;
    retiensFichier(chemin, r.lue);
    setWindowTitle(Disque::nomLisible(QFileInfo(chemin).fileName()));
    show();
    if (ligneVoulue >= 0)
        positionneListe(ligneVoulue);
    ListOperation_Change();
    // Once the list is on screen, the text columns' sorts are made ready
    // while the user looks at it.
    QTimer::singleShot(50, this, [this] { m_compte->ListOperation.prepareTris(); });
    return true;
}

void Fenetre1::NewDoc()
{
    // A new, untitled account.
    m_compte->valeursNouveauCompte(Horloge::aujourdhui());
    myFile.clear();
    setWindowTitle(routines::SansTitre());
    const int hMenu = hauteurMenu();
    setGeometry(10, 50, 747, 300 + hMenu);
    synchroniseSoldes();
}

bool Fenetre1::Enregistre(bool) { return enregistre(false); }

void Fenetre1::retiensFichier(const QString &chemin, const Disque::Empreinte &e)
{
    m_empreinte = e;
    ++m_vuesDuFichier;
    m_empreinteDe = e.presente ? chemin : QString();
}

std::shared_ptr<const Disque::Acces> Fenetre1::accesRetenu() const
{
    return !m_empreinteDe.isEmpty() && m_empreinteDe == myFile ? m_empreinte.acces : nullptr;
}

Fenetre1::AvantEcriture Fenetre1::avantEcriture(bool relire) const
{
    AvantEcriture a;
    // Nothing known of the file under this name: nothing to compare.
    if (m_empreinteDe.isEmpty() || m_empreinteDe != myFile)
        return a;
    a.attendue = m_empreinte;
    a.acces = m_empreinte.acces;
    // The window's own write still on its way will change the file: the
    // writing thread compares with the file that write makes.
    if (Stockage::ecritureEnCours(m_compte))
        return a;
    Disque::Empreinte la = Disque::empreinte(myFile);
    if (la.cible == m_empreinte.cible) {
        // A file gone since is written again where it was, through the
        // link that led there if there was one; not in another folder put
        // in the place of its own (a folder gone goes no further than the
        // write, which says so).
        const bool autreDossier = la.dossier.connu() && m_empreinte.dossier.connu() && la.dossier != m_empreinte.dossier;
        a.change = (la.presente || autreDossier)
                   && !(relire ? Disque::inchangee(m_empreinte, la) : Disque::memeEtat(m_empreinte, la));
        // Replaced once the user says so: the file asked about, not
        // whatever takes its place meanwhile.
        if (a.change)
            a.attendue = la;
        return a;
    }
    // The name leads elsewhere: a link put in the file's place, or a link
    // the file was read through changed or replaced. Nothing is ever
    // written through it: a save replaces what holds the name itself, and
    // only once the user says so, unless the name is free.
    const Disque::Empreinte nom = Disque::empreinteDuNom(myFile);
    a.change = nom.presente;
    a.attendue = nom;
    return a;
}

bool Fenetre1::remplacementAccepte(const AvantEcriture &a)
{
    if (!a.change)
        return true;
    // Another window's question is up: this save is made again once that
    // one is answered, asking then, and writes nothing now.
    if (Interaction::attendsSonTour(
            this,
            [this] {
                if (!m_fermee)
                    Enregistre(false);
            },
            QStringLiteral("enregistrement")))
        return false;
    ServicesFenetre::joueSon(SonAlerte);
    // The autosave keeps still while the question is up.
    m_questionRemplacement = true;
    const QString r = ServicesFenetre::questionRemplacer(this, Disque::nomDuFichier(myFile));
    m_questionRemplacement = false;
    ++m_vuesDuFichier;
    return r == QLatin1String("Replace");
}

Fenetre1::Sauvegarde
Fenetre1::sauvegardeSurLeFichier(bool enFond, bool demander,
                                 std::function<void(const Stockage::ResultatEcriture &)> echecEnFond)
{
    Sauvegarde s;
    // A save the window waits for settles its own earlier writes first: the
    // file they made is the window's, not another program's.
    if (!enFond)
        Stockage::attendsEcritures(m_compte);
    // Another program's file is replaced only when the user says so; with
    // no one to ask, it stays as it is. In the background the file is not
    // read again here (the bytes of 100,000 operations cost the window a
    // frame): the writing thread does it before the new file takes the
    // name, and leaves another program's file as it is.
    const AvantEcriture avant = avantEcriture(!enFond);
    if (avant.change && !demander) {
        s.fin = Aboutissement::Laissee;
        s.resultat.erreur = Stockage::Erreur::AutreFichier;
        s.resultat.message = mStockage::RaisonModifieAilleurs();
        return s;
    }
    if (!remplacementAccepte(avant)) {
        s.fin = Aboutissement::Laissee;
        return s;
    }
    const QString chemin = myFile;
    if (enFond) {
        s.resultat = ecritEnFond(chemin, avant.attendue, avant.acces, demander, std::move(echecEnFond));
    } else {
        s.resultat = Stockage::enregistreCompte(chemin, *m_compte, avant.attendue, avant.acces);
        if (s.resultat.ok()) {
            m_echecDit = false;
            m_echecRetenu.clear();
            retiensFichier(chemin, s.resultat.ecrite);
        }
    }
    s.fin = s.resultat.ok() ? Aboutissement::Ecrite : Aboutissement::Echec;
    return s;
}

Stockage::ResultatEcriture Fenetre1::ecritEnFond(const QString &chemin,
                                                const std::optional<Disque::Empreinte> &attendue,
                                                std::shared_ptr<const Disque::Acces> acces, bool demander,
                                                std::function<void(const Stockage::ResultatEcriture &)> echec)
{
    QPointer<Fenetre1> moi(this);
    const quint64 vues = m_vuesDuFichier;
    auto refus = [moi, chemin, demander, echec, vues](const Stockage::ResultatEcriture &r) {
        if (!moi)
            return;
        if (!demander || r.erreur != Stockage::Erreur::AutreFichier) {
            if (echec)
                echec(r);
            return;
        }
        // Asked from the event loop: the write may be settled where no
        // question can be (a wait before a close, a session's end).
        QTimer::singleShot(0, moi, [moi, chemin, trouvee = r.trouvee, vues, echec] {
            if (moi)
                moi->apresRefus(chemin, trouvee, vues, echec);
        });
    };
    return Stockage::enregistreCompteEnFond(
        chemin, *m_compte, std::move(refus),
        [moi, chemin](const Stockage::ResultatEcriture &r) {
            if (!moi)
                return;
            // Written since: a failure held is no news any more.
            moi->m_echecDit = false;
            moi->m_echecRetenu.clear();
            moi->retiensFichier(chemin, r.ecrite);
        },
        attendue, std::move(acces));
}

void Fenetre1::apresRefus(const QString &chemin, const Disque::Empreinte &trouvee, quint64 vues,
                          std::function<void(const Stockage::ResultatEcriture &)> echec)
{
    // Nothing left to ask: the window closing, its file another, a file
    // written or read since, a question about it answered since the save
    // was asked or up now, or a write on its way that settles it.
    if (m_fermee || m_timerArrete || myFile != chemin || m_vuesDuFichier != vues || m_questionRemplacement
        || m_questionFermeture || Stockage::ecritureEnCours(m_compte))
        return;
    // Another window's question up: this one comes after it, if still due.
    if (Interaction::attendsSonTour(this, [this, chemin, trouvee, vues, echec] { apresRefus(chemin, trouvee, vues, echec); }))
        return;
    AvantEcriture a;
    a.change = true;
    a.attendue = trouvee;
    if (!remplacementAccepte(a))
        return;
    // What was asked about is replaced, nothing that took its place since;
    // the new file carries what the account's did, never what that one does.
    copieFenetreVersCompte();
    const Stockage::ResultatEcriture r = ecritEnFond(chemin, a.attendue, accesRetenu(), true, echec);
    if (!r.ok() && echec)
        echec(r);
}

bool Fenetre1::EnregistreEnFond() { return enregistre(true); }

bool Fenetre1::enregistre(bool enFond)
{
    // The autosave writes what was confirmed and leaves a field being typed in alone.
    if (!m_autosaveEnCours && !confirmeSoldeInitEnCours())
        return false;
    // A save as still being written names the file first.
    if (!m_cheminSous.isEmpty())
        Stockage::attendsEcritures(m_compte);
    if (myFile.isEmpty())
        return enFond ? EnregistreSousEnFond() : EnregistreSous();
    copieFenetreVersCompte();
    // In the background the window never waits for the disk: a write that
    // fails there comes back with its message, the account still modified.
    // The autosave's ticks tell a failure once, with the file and the reason,
    // and then retry without a word: a message every 30 s would take the
    // keyboard from the user again and again. A save the user asks for is
    // always answered; one that ends well lets the next failure be told.
    const bool autosave = m_autosaveEnCours;
    QPointer<Fenetre1> moi(this);
    const QString chemin = myFile;
    const QString nom = QFileInfo(myFile).fileName();
    const auto signaleEchec = [moi, autosave, chemin, nom](const Stockage::ResultatEcriture &r) {
        if (!moi)
            return;
        if (!autosave) {
            ServicesFenetre::afficheErreur(Stockage::messageEcriture(chemin, r.message), moi);
            return;
        }
        if (moi->m_echecDit)
            return;
        moi->m_echecDit = true;
        const QString message = r.erreur == Stockage::Erreur::AutreFichier
                                    ? mFenetre1::SauvegardeAutoFichierModifie().arg(nom)
                                    : mFenetre1::SauvegardeAutoImpossible().arg(nom, r.message);
        if (moi->myWsaisie && moi->myWsaisie->isVisible() && QApplication::activeWindow() == moi->myWsaisie.data()) {
            moi->m_echecRetenu = message;
            return;
        }
        ServicesFenetre::afficheErreur(message, moi);
    };
    // The autosave, which asks nothing, leaves another program's file and
    // says so once.
    const Sauvegarde s = sauvegardeSurLeFichier(enFond, !autosave, signaleEchec);
    if (s.fin == Aboutissement::Laissee && autosave)
        signaleEchec(s.resultat);
    else if (s.fin == Aboutissement::Echec)
        signaleEchec(s.resultat);
    return s.fin == Aboutissement::Ecrite;
}

Fenetre1 *Fenetre1::fenetreDuFichier(const QString &chemin)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *f = qobject_cast<Fenetre1 *>(w);
        // A window closed a moment ago may not be destroyed yet: it holds
        // nothing any more.
        if (!f || f->m_fermee)
            continue;
        // A file being written by a save as is already that window's.
        for (const QString *c : {&f->myFile, &f->m_cheminSous})
            if (Disque::memeFichier(*c, chemin))
                return f;
    }
    return nullptr;
}

QString Fenetre1::choisitCheminSous(Disque::Choix *choix)
{
    if (!confirmeSoldeInitEnCours())
        return QString();
    // A save as still being written names the file first; and the file
    // the user is asked about is not then replaced by the account's own
    // write on its way.
    Stockage::attendsEcritures(m_compte);
    // The title only changes once a file is written: the ".tra" goes to
    // the suggested name alone.
    QString propose = windowTitle();
    if (!propose.endsWith(QLatin1String(".tra"), Qt::CaseInsensitive))
        propose += QStringLiteral(".tra");
    // In the account file's folder when it has one, as the export does.
    if (!myFile.isEmpty())
        propose = QFileInfo(myFile).absoluteDir().filePath(propose);
    // A plain name gets the account extension, so that the Open dialog and
    // the desktop know the file.
    const auto complete = [](QString c) {
        if (QFileInfo(c).suffix().isEmpty())
            c += QStringLiteral(".tra");
        return c;
    };
    // One file, one window: two windows saving one file would overwrite
    // each other's changes at every save and autosave. Nor is the settings
    // file, which holds the settings alone, however the name reaches it.
    const auto refus = [this, &complete](const QString &choisi) {
        const QString c = complete(choisi);
        if (Fenetre1 *autre = fenetreDuFichier(c); autre && autre != this)
            return mFenetre1::FichierDejaOuvert().arg(QFileInfo(c).fileName());
        if (Prefs::estFichierReglages(c))
            return mEchange::ExportSurReglages().arg(QFileInfo(c).fileName());
        return QString();
    };
    // Refused in the dialog, before it asks whether to replace the file; the
    // dialog stays for another name. What is replaced is what the name is
    // as the user answers.
    Disque::Reponse reponse;
    const QString choisi = Interaction::fichierAEnregistrer(
        this, mMenu::mSauvegarderSous(), propose,
        FileTypes::filtre(QString::fromLatin1(FileTypes::Document)), QStringLiteral("tra"), refus,
        [&reponse, &complete](const QString &c, bool repondu) { return reponse.prends(complete(c), repondu); });
    if (choisi.isEmpty())
        return QString();
    const QString chemin = complete(choisi);
    *choix = reponse.pour(chemin);
    if (const QString pourquoi = refus(chemin); !pourquoi.isEmpty()) {
        ServicesFenetre::afficheErreur(pourquoi, this);
        return QString();
    }
    return chemin;
}

void Fenetre1::nommeFichier(const QString &chemin, const Disque::Empreinte &ecrite)
{
    myFile = chemin;
    retiensFichier(chemin, ecrite);
    // Written under its new name: a failure there is news.
    m_echecDit = false;
    m_echecRetenu.clear();
    setWindowTitle(Disque::nomLisible(QFileInfo(chemin).fileName()));
}

bool Fenetre1::EnregistreSous()
{
    Disque::Choix choix;
    const QString chemin = choisitCheminSous(&choix);
    if (chemin.isEmpty())
        return false;
    copieFenetreVersCompte();
    // Onto a file the user picked and agreed to replace, the new file
    // carries what that one does; onto the account's own, what the account
    // carried, as a save.
    const Stockage::ResultatEcriture r = Stockage::enregistreCompte(
        chemin, *m_compte, std::nullopt, Disque::memeFichier(chemin, myFile) ? accesRetenu() : nullptr, choix);
    if (!r.ok()) {
        ServicesFenetre::afficheErreur(Stockage::messageEcriture(chemin, r.message), this);
        return false;
    }
    nommeFichier(chemin, r.ecrite);
    return true;
}

bool Fenetre1::EnregistreSousEnFond()
{
    Disque::Choix choix;
    const QString chemin = choisitCheminSous(&choix);
    if (chemin.isEmpty())
        return false;
    copieFenetreVersCompte();
    // Until the file is written the window keeps its name and its file;
    // the new one is already its own for the other windows.
    QPointer<Fenetre1> moi(this);
    m_cheminSous = chemin;
    const Stockage::ResultatEcriture r = Stockage::enregistreCompteEnFond(
        chemin, *m_compte,
        [moi, chemin](const Stockage::ResultatEcriture &echec) {
            if (!moi)
                return;
            moi->m_cheminSous.clear();
            ServicesFenetre::afficheErreur(Stockage::messageEcriture(chemin, echec.message), moi);
        },
        [moi, chemin](const Stockage::ResultatEcriture &ecrit) {
            if (!moi)
                return;
            moi->m_cheminSous.clear();
            moi->nommeFichier(chemin, ecrit.ecrite);
        },
        std::nullopt, Disque::memeFichier(chemin, myFile) ? accesRetenu() : nullptr, choix);
    if (!r.ok()) {
        m_cheminSous.clear();
        ServicesFenetre::afficheErreur(Stockage::messageEcriture(chemin, r.message), this);
        return false;
    }
    return true;
}

bool Fenetre1::SaveOperation(const QString &chemin, int premiere, int derniere, bool, QString *raison,
                             const Disque::Choix &choix)
{
    const auto ecrit = [raison](const Stockage::ResultatEcriture &r) {
        if (!r.ok() && raison)
            *raison = r.message;
        return r.ok();
    };
    copieFenetreVersCompte();
    const bool toutLeCompte = derniere >= 1 && premiere == 1 && derniere == m_compte->ListOperation.nbLignes();
    // A save as still being written names the file first.
    if (toutLeCompte && !m_cheminSous.isEmpty())
        Stockage::attendsEcritures(m_compte);
    // The whole account onto its own file, by whatever name (a hard link, its
    // folder mounted twice), is a save: the account's file is replaced, and
    // the name given names the new file too.
    if (toutLeCompte && Disque::memeFichier(chemin, myFile)) {
        // As every save: another program's file is replaced only when the
        // user says so. Kept, there is nothing more to tell.
        const Sauvegarde s = sauvegardeSurLeFichier(false, true);
        if (s.fin == Aboutissement::Laissee)
            return true;
        if (!ecrit(s.resultat))
            return false;
        // A second hard link still names the file the save replaced.
        if (Disque::memeFichier(chemin, myFile) || Disque::relie(myFile, chemin, nullptr, choix))
            return true;
    }
    return ecrit(Stockage::exporteCompte(chemin, *m_compte, premiere, derniere, choix));
}

void Fenetre1::AjouteOpAuto() { ::AjouteOpAuto(*m_compte); }

void Fenetre1::setIntervalleSauvegarde(int ms) { Timer1()->start(ms); }

void Fenetre1::Timer1_Action()
{
    // Only an account with a file and with changes is written: a file opened
    // by mistake is never rewritten unasked.
    // A save still being written is not doubled (a change made since it was
    // asked is left to the next tick), and the old file stays alone while a
    // save as is on its way to the new one.
    if (m_timerArrete || m_questionFermeture || m_questionRemplacement || myFile.isEmpty() || !gSauvegardeAuto
        || !m_compte->bmodif || Stockage::ecritureEnCours(m_compte))
        return;
    m_autosaveEnCours = true;
    enregistre(true);
    m_autosaveEnCours = false;
}

void Fenetre1::ditEchecRetenu()
{
    if (m_echecRetenu.isEmpty() || m_fermee || !isVisible())
        return;
    ServicesFenetre::afficheErreur(std::exchange(m_echecRetenu, QString()), this);
}

QString Fenetre1::enregistreSansQuestion()
{
    Stockage::attendsEcritures(m_compte);
    if (m_timerArrete || myFile.isEmpty() || !gSauvegardeAuto || !m_compte->bmodif)
        return QString();
    copieFenetreVersCompte();
    // With no one to ask, another program's file stays as it is.
    const Sauvegarde s = sauvegardeSurLeFichier(false, false);
    if (s.fin == Aboutissement::Ecrite)
        return QString();
    const Stockage::Cause cause = Stockage::causeDe(s.resultat, myFile);
    // A folder put at the account's name is no other program's account.
    const QString raison =
        cause == Stockage::Cause::PasUnFichier ? mStockage::PasUnFichierOrdinaire() : s.resultat.message;
    const QString echec = Stockage::messageEcriture(myFile, raison);
    // Whatever kept the save from the file (another program's file, found
    // before the writing or at its last look; a full disk, a folder closed
    // to writing), the account's file is as it was and the changes would
    // go with the process: they are written whole beside the file, under a
    // name that says what they are (in the settings' folder where the
    // account's refuses them), and the next launch says where they are.
    // They carry what the window read or last wrote, never what the file
    // that took the account's name carries: another user's, maybe open to
    // all.
    // Beside it only in the folder it was read from or last written in,
    // never in another put in that folder's place.
    const QDate jour = Horloge::aujourdhui();
    const std::shared_ptr<const Disque::Acces> acces = accesRetenu();
    QString garde;
    const Stockage::ResultatEcriture ici = Stockage::enregistreAPart(
        myFile, QString(), *m_compte, jour, acces.get(), &garde,
        !m_empreinteDe.isEmpty() && m_empreinteDe == myFile ? m_empreinte.dossier : Disque::Dossier());
    if (!ici.ok()) {
        const QString reglages = QFileInfo(Prefs::chemin()).absolutePath();
        const Stockage::ResultatEcriture la =
            Stockage::enregistreAPart(myFile, reglages, *m_compte, jour, acces.get(), &garde);
        // Neither folder took them: they go with the process, and that is
        // said.
        if (!la.ok())
            return echec + QLatin1Char('\n')
                   + mStockage::ModificationsPerdues().arg(Disque::nomLisible(myFile), ici.message,
                                                            QDir::toNativeSeparators(Disque::nomLisible(reglages)),
                                                            la.message);
    }
    Prefs::retiensAPart({myFile, garde, cause, raison});
    return echec + QLatin1Char('\n')
           + mStockage::ModificationsConserveesA().arg(Disque::nomLisible(myFile), Disque::nomLisible(garde));
}

bool Fenetre1::Event_CancelClose(bool appQuitting)
{
    Q_UNUSED(appQuitting); // the question is the same when the program quits
    if (myWsaisie) {
        myWsaisie->close();
        myWsaisie = nullptr;
    }
    // A refused initial balance keeps the window open with its message.
    if (!confirmeSoldeInitEnCours())
        return true;
    // An autosave still being written settles first: a failed one leaves
    // the changes to save.
    Stockage::attendsEcritures(m_compte);
    if (!m_compte->bmodif)
        return false;
    // Another window's question is up: this one is asked once that one is
    // answered and acted upon, and the window closes then if told to;
    // unless this window's question was asked and answered meanwhile (a
    // quit asked for before it went through this window).
    if (Interaction::attendsSonTour(
            this,
            [this, posees = m_questionsFermeture] {
                if (!m_fermee && m_questionsFermeture == posees)
                    close();
            },
            QStringLiteral("fermeture")))
        return true;
    ServicesFenetre::joueSon(SonAlerte);
    // While the question is up the autosave keeps still: "Ne pas enregistrer"
    // must not find the changes already written by a tick.
    ++m_questionsFermeture;
    m_questionFermeture = true;
    const QString r = ServicesFenetre::questionEnregistrer(this);
    m_questionFermeture = false;
    if (r == QLatin1String("Save")) {
        // Only a written account lets the window close (and the quit go on):
        // this save is the one the window waits for.
        const bool ecrit = myFile.isEmpty() ? EnregistreSous() : Enregistre(false);
        return !ecrit;
    }
    if (r == QLatin1String("Cancel"))
        return true;
    return false;
}

void Fenetre1::Event_Close()
{
    if (myWsaisie) {
        myWsaisie->close();
        myWsaisie = nullptr;
    }
    // The search dialog searches this account: left on the screen, it would
    // search nothing. Bound since to another account, it stays with that one.
    if (DialChercher *d = DialChercher::existant(); d && d->pCompte == this)
        d->close();
    m_timerArrete = true;
    Timer1()->stop();
}

void Fenetre1::closeEvent(QCloseEvent *e)
{
    if (Event_CancelClose(m_appQuitte)) {
        e->ignore();
        return;
    }
    Event_Close();
    e->accept();
    m_fermee = true;
    m_compte->ferme();
    emit fermee(this);
}
