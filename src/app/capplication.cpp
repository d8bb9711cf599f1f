#include "capplication.h"
#include "champsuneligne.h"
#include "clavier.h"
#include "placement.h"

#include "apropos.h"
#include "compte.h"
#include "disque.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "horloge.h"
#include "installefenetres.h"
#include "instanceunique.h"
#include "interruption.h"
#include "interaction.h"
#include "mapplication.h"
#include "mdialogs.h"
#include "menu.h"
#include "mmenu.h"
#include "mstockage.h"
#include "prefs.h"
#include "reglages.h"
#include "ressources.h"
#include "routines.h"
#include "routines_textes.h"
#include "sons.h"
#include "typesfichiers.h"
#include "wbudget.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStringView>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Stands in for the desktop's global menu bar while no account is open.
class FenetreMenu : public QMainWindow
{
public:
    FenetreMenu()
    {
        setObjectName(QStringLiteral("FenetreMenu"));
        setWindowTitle(QStringLiteral("Tresoria"));
        setAttribute(Qt::WA_QuitOnClose, false);
        Placement::garde(this);
        Menu::installe(this);
        auto *centre = new QWidget(this);
        auto *ligne = new QHBoxLayout(centre);
        auto *icone = new QLabel(centre);
        icone->setObjectName(QStringLiteral("Canvas1"));
        icone->setPixmap(Ressources::Piggy_small());
        icone->setFixedSize(60, 60);
        ligne->addWidget(icone, 0, Qt::AlignTop);
        auto *texte = new QLabel(mApplication::AideFenetreMenu(), centre);
        texte->setObjectName(QStringLiteral("StaticText1"));
        texte->setWordWrap(true);
        ligne->addWidget(texte, 1);
        setCentralWidget(centre);
        resize(440, 150);
        if (QScreen *s = screen()) {
            const QRect r = s->availableGeometry();
            move(r.left() + 40, r.top() + 40);
        }
    }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        // Closing the stand-in for the menu bar quits, as "Quitter" does.
        if (App() && !App()->quitteEnCours()) {
            e->ignore();
            QTimer::singleShot(0, App(), [] { App()->Quitte(); });
            return;
        }
        e->accept();
    }
};

std::function<QWidget *()> &accesseurPreferences()
{
    static std::function<QWidget *()> f;
    return f;
}

// Until the preferences window exists: an empty window at the stored frame.
QWidget *preferencesProvisoire()
{
    static QPointer<QWidget> w;
    if (w.isNull()) {
        w = new QWidget(nullptr, Qt::Window);
        w->setObjectName(QStringLiteral("Preferences"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setAttribute(Qt::WA_QuitOnClose, false);
        w->setWindowTitle(mDialogs::efPreferences());
        w->setGeometry(gPrefsLeft, gPrefsTop, gPrefsWidth, gPrefsHeight);
    }
    return w;
}

// The absolute path, the name kept as it is written: QFileInfo would give
// U+FFFD for a byte of it that is not UTF-8.
QString cheminAbsolu(const QString &chemin)
{
    return QDir::cleanPath(QDir::isAbsolutePath(chemin) ? chemin : QDir::currentPath() + QLatin1Char('/') + chemin);
}

QString nomCanonique(const QString &chemin)
{
    const QFileInfo f(chemin);
    // Qt would look for another file where a byte of the name is not UTF-8.
    if (Disque::nomLisible(chemin) != chemin)
        return cheminAbsolu(chemin);
    const QString c = f.canonicalFilePath();
    return c.isEmpty() ? f.absoluteFilePath() : c;
}
}

namespace {
// What the file dialogs show in English although a French user reads them.
class TextesQtManquants : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *contexte, const char *source, const char * = nullptr,
                      int = -1) const override
    {
        if (qstrcmp(contexte, "QAbstractFileIconProvider") != 0 && qstrcmp(contexte, "QFileSystemModel") != 0)
            return QString();
        static const struct {
            const char *source;
            QString (*francais)(const QString &);
        } paires[] = {
            {"Folder", mApplication::Dossier},   {"File Folder", mApplication::Dossier},
            {"Drive", mApplication::Lecteur},    {"File", mApplication::Fichier},
            {"%1 File", mApplication::FichierDeType}, {"Shortcut", mApplication::Raccourci},
            {"Alias", mApplication::Alias},
        };
        for (const auto &p : paires)
            if (qstrcmp(source, p.source) == 0)
                return p.francais(QString());
        return QString();
    }
};
} // namespace

Capplication *App() { return qobject_cast<Capplication *>(QCoreApplication::instance()); }

Capplication::Capplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tresoria"));
    setOrganizationName(QStringLiteral("Tresoria"));
    // The about window closes itself and the menu window quits on purpose:
    // neither may end the program by being the last window closed.
    setQuitOnLastWindowClosed(false);
    // Qt's own dialogs and menus (the file dialogs, a field's edit menu, the
    // standard buttons) speak the program's language, French, not English.
    auto *textesQt = new QTranslator(this);
    if (textesQt->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(textesQt);
    else
        delete textesQt;
    // Texts that Qt's own French translation lacks (the file dialogs' types).
    installTranslator(new TextesQtManquants(this));
    if (!Interaction::lecteurSon()) {
        m_lecteur = new LecteurMultimedia;
        Interaction::installeLecteurSon(m_lecteur);
    }
    // The shared menu bar is built, and every subsystem's windows reach the
    // windows they plug into, before any window opens.
    Menu::instance();
    installeFenetres();
    Clavier::installeRetourSurBouton(this);
    ChampsUneLigne::installe(this);
    // A quit that does not come through Quitte (the session ending) still
    // writes the settings.
    connect(this, &QCoreApplication::aboutToQuit, this, [this] { Event_Close(); });
}

Capplication::~Capplication()
{
    // The menu window is the application's own, made when no account is
    // open (a launch whose files were all refused): it goes with it.
    delete m_fenetreMenu.data();
    if (m_lecteur && Interaction::lecteurSon() == m_lecteur)
        Interaction::installeLecteurSon(nullptr);
    delete m_lecteur;
}

void Capplication::AddMenuHandlers()
{
    Menu::enregistre(nullptr, QStringLiteral("FileOuvrir"), [this] { _FileOuvrir_Action(); });
    Menu::enregistre(nullptr, QStringLiteral("FileNew"), [this] { _FileNew_Action(); });
    Menu::enregistre(nullptr, QStringLiteral("OptPrefs"), [this] { _OptPrefs_Action(); });
    Menu::enregistre(nullptr, QStringLiteral("apropostresoria"), [this] { _apropostresoria_Action(); });
    // No program code handles Quitter on the original desktop; here the
    // application itself carries out the quit.
    Menu::enregistre(nullptr, QStringLiteral("FileQuit"), [this] { Quitte(); });
    Menu::enregistreActivation(nullptr, [this] { Event_EnableMenuItems(); });
}

bool Capplication::optionQuiEstUnFichier(const QString &argument)
{
    return argument.startsWith(QLatin1Char('-')) && Disque::existe(argument);
}

QStringList Capplication::documentsDeLaLigneDeCommande(const QStringList &arguments, QStringList *inconnues)
{
    QStringList docs;
    bool finDesOptions = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a.isEmpty())
            continue;
        if (!finDesOptions && a == QLatin1String("--")) {
            finDesOptions = true;
            continue;
        }
        // Qt's own options are taken out before: what still looks like one
        // is a file only when that file is there.
        if (!finDesOptions && a.startsWith(QLatin1Char('-')) && !optionQuiEstUnFichier(a)) {
            if (inconnues)
                *inconnues << a;
            continue;
        }
        docs << cheminDeLArgument(a);
    }
    return docs;
}

QString Capplication::cheminDeLArgument(const QString &argument)
{
    // A file of that name is that file, whatever it looks like.
    if (Disque::existe(argument))
        return cheminAbsolu(argument);
    // An address, as a file manager or a browser gives one: a file of this
    // computer is the file it names ("file:///home/u/mon%20compte.tra");
    // any other is kept as it is, and reported as a file that cannot be
    // opened. A name with a colon after a few letters and no "//" after it
    // ("notes:mars.tra") is a file's name, not an address.
    const QUrl adresse(argument);
    const QString schema = adresse.scheme();
    if (adresse.isValid() && schema.size() > 1 && !adresse.isRelative()
        && (adresse.isLocalFile() || QStringView(argument).sliced(schema.size() + 1).startsWith(u"//"))) {
        const QByteArray nom = nomDeLAdresseLocale(adresse);
        // A NUL would end the name the system reads before its end: that
        // would be another file.
        if (!nom.isEmpty() && !nom.contains('\0'))
            return Disque::nomDuSysteme(nom);
        return argument;
    }
    return cheminAbsolu(argument);
}

QByteArray Capplication::nomDeLAdresseLocale(const QUrl &adresse)
{
    const QString hote = adresse.host();
    if (!adresse.isLocalFile() || !(hote.isEmpty() || hote == QLatin1String("localhost")))
        return QByteArray();
    // Decoded to the bytes the system names the file with.
    const QByteArray nom = QByteArray::fromPercentEncoding(adresse.path(QUrl::FullyEncoded).toLatin1());
    return nom.startsWith('/') ? nom : QByteArray();
}

bool Capplication::estAdresseDistante(const QString &document) { return !QDir::isAbsolutePath(document); }

void Capplication::demarre(const QStringList &documents)
{
    AddMenuHandlers();
    QTimer::singleShot(0, this, [this, documents] {
        Event_Open();
        // Launched on accounts, the menu window is only made when none of
        // them opens: otherwise it would be built, shown and hidden again
        // before the first account is painted.
        if (documents.isEmpty())
            verifieFenetreMenu();
        // The default window, in front of the menu window.
        apropos *a = apropos::instance();
        a->show();
        a->raise();
        a->activateWindow();
        {
            // Every file opened before any refusal is said: an account
            // window opened later would come in front of the message.
            ErreursRetenues retenues;
            QPointer<Fenetre1> derniere;
            commenceRefus();
            for (const QString &d : documents)
                if (Fenetre1 *f = ouvreDocument(d))
                    derniere = f;
            finitRefus();
            if (!documents.isEmpty())
                verifieFenetreMenu();
            ditMessagesDemarrage();
            retenues.devant(derniere ? derniere.data() : fenetreDevant());
        }
        if (m_lecteur)
            QTimer::singleShot(300, this, [this] { m_lecteur->prepare(); });
    });
}

void Capplication::Event_Open()
{
    ReadPrefs();
    JoueFichierSon(gSons.value(SonDemarrage));
}

namespace {
// Why an account's own file was not written, as a line of the message says
// it: empty where the record does not tell.
QString raisonDe(const Prefs::APart &a)
{
    switch (a.cause) {
    case Stockage::Cause::AutreFichier:
        return mStockage::RaisonModifieAilleurs();
    case Stockage::Cause::PasUnFichier:
        return mStockage::PasUnFichierOrdinaire();
    case Stockage::Cause::DisquePlein:
        return a.raison.isEmpty() ? mStockage::RaisonDisquePlein() : a.raison;
    default:
        return a.raison;
    }
}

// What the message says of one account: its cause's own sentence. A cause
// whose reason the record lacks is said without one, as a cause not told.
QString phraseAPart(const Prefs::APart &a, const QString &compte, const QString &garde)
{
    switch (a.cause) {
    case Stockage::Cause::AutreFichier:
        return mStockage::ModificationsConservees().arg(compte, garde);
    case Stockage::Cause::DisquePlein:
        return mStockage::ModificationsConserveesDisquePlein().arg(compte, garde);
    case Stockage::Cause::PasUnFichier:
        return mStockage::ModificationsConserveesPasUnFichier().arg(compte, garde);
    case Stockage::Cause::EcritureRefusee:
        if (!a.raison.isEmpty())
            return mStockage::ModificationsConserveesEcritureRefusee().arg(compte, garde, a.raison);
        break;
    case Stockage::Cause::Systeme:
        if (!a.raison.isEmpty())
            return mStockage::ModificationsConserveesRaison().arg(compte, garde, a.raison);
        break;
    case Stockage::Cause::Inconnue:
        break;
    }
    return mStockage::ModificationsConserveesSansRaison().arg(compte, garde);
}

// Every account named, however many: the message's text scrolls when the
// screen cannot hold it, and the record is gone once read, so an account
// left out would be named nowhere.
QString messageAPart(const QList<Prefs::APart> &entrees)
{
    const auto nom = [](const QString &chemin) { return QDir::toNativeSeparators(Disque::nomLisible(chemin)); };
    if (entrees.size() == 1)
        return phraseAPart(entrees.front(), nom(entrees.front().compte), nom(entrees.front().garde));
    if (entrees.isEmpty())
        return QString();
    QStringList lignes{mStockage::ModificationsConserveesPlusieurs()};
    for (const Prefs::APart &a : entrees) {
        const QString raison = raisonDe(a);
        lignes << (raison.isEmpty() ? mStockage::ModificationsConserveesLigne().arg(nom(a.compte), nom(a.garde))
                                    : mStockage::ModificationsConserveesLigneRaison().arg(nom(a.compte), nom(a.garde),
                                                                                         raison));
    }
    return lignes.join(QLatin1Char('\n'));
}
} // namespace

void Capplication::ReadPrefs()
{
    QRect zone;
    if (QScreen *s = primaryScreen())
        zone = s->availableGeometry();
    Prefs::ReadPrefs(zone);
    if (const QString m = Prefs::messageLecture(); !m.isEmpty())
        m_messagesDemarrage << m;
    // Changes the last session's end could only keep apart, said once, in
    // one message whatever their number.
    // Also on the standard error, where it is still found once the message
    // is read (or when no window gets to show it).
    if (const QString m = messageAPart(Prefs::reprendAPart()); !m.isEmpty()) {
        std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
        m_messagesDemarrage << m;
    }
}

void Capplication::ditMessagesDemarrage()
{
    if (m_messagesDemarrage.isEmpty() || m_quitEnCours)
        return;
    // After the messages about the launch's files: the message window
    // shows each in turn, once the one before is read.
    const QStringList messages = std::exchange(m_messagesDemarrage, QStringList());
    const QList<Fenetre1 *> fenetres = fenetresCompte();
    for (const QString &message : messages)
        AfficheErreur(message, fenetres.isEmpty() ? static_cast<QWidget *>(fenetreMenuAJour()) : fenetres.last());
}

QString Capplication::SavePrefs() { return Prefs::messageEchec(Prefs::SavePrefs()); }

void Capplication::Event_Close()
{
    if (m_fermeFaite)
        return;
    m_fermeFaite = true;
    m_echecReglages = SavePrefs();
    // Also where no window can say it any more (a signal, the display gone).
    if (!m_echecReglages.isEmpty())
        std::fprintf(stderr, "%s\n", m_echecReglages.toLocal8Bit().constData());
}

void Capplication::finSansQuestion(int statut)
{
    if (m_finSansQuestion)
        return;
    m_finSansQuestion = true;
    m_quitEnCours = true;
    // Files a launch handed over that no window will open now: they open
    // in a program of their own, once this one has let the channel go.
    QList<QStringList> restants = m_canal ? m_canal->finitTout() : QList<QStringList>();
    if (!m_lots.isEmpty()) {
        m_lots.first().remove(0, m_suivant);
        restants = m_lots + restants;
        m_lots.clear();
        ErreurWindow::retireTout();
        m_retenuesDuLot.reset();
        m_refus = {};
    }
    for (const QStringList &documents : std::as_const(restants))
        InstanceUnique::relance(documents);
    // Every event loop ends, a question's included, and none begins any
    // more: nothing may wait for an answer that will not come.
    QCoreApplication::exit(statut);
    Event_Close();
    for (QWidget *w : topLevelWidgets())
        if (auto *f = qobject_cast<Fenetre1 *>(w))
            if (const QString echec = f->enregistreSansQuestion(); !echec.isEmpty())
                std::fprintf(stderr, "%s\n", echec.toLocal8Bit().constData());
    // Put away while this object is whole: windows still shown as the
    // application object goes would hand their activation to its menus.
    for (QWidget *w : topLevelWidgets())
        w->hide();
}

bool Capplication::sonEnPreparation() const { return m_lecteur && m_lecteur->enPreparation(); }

void Capplication::Event_EnableMenuItems()
{
    Menu::FileOuvrir()->setEnabled(true);
    Menu::apropostresoria()->setEnabled(true);
    Menu::FileNew()->setEnabled(true);
    Menu::OptPrefs()->setEnabled(true);
    Menu::FileQuit()->setEnabled(true);
}

bool Capplication::_FileOuvrir_Action()
{
    FichierOuvrir();
    return false;
}

bool Capplication::_FileNew_Action()
{
    NewDoc();
    return false;
}

bool Capplication::_OptPrefs_Action()
{
    EditPreferences();
    return false;
}

bool Capplication::_apropostresoria_Action()
{
    apropos *a = apropos::instance();
    a->show();
    a->raise();
    a->activateWindow();
    return false;
}

QString Capplication::filtreOuvrir()
{
    // Accounts carried over from elsewhere may have lost their extension.
    return FileTypes::filtre(QString::fromLatin1(FileTypes::Document)) + QStringLiteral(";;")
           + mApplication::TousLesFichiers();
}

void Capplication::FichierOuvrir()
{
    // The window "Ouvrir..." was chosen in: a refusal goes over it, though
    // the keyboard may not be back on it yet once the dialog is gone.
    QPointer<QWidget> depuis = Menu::premierPlan();
    const QString chemin = Interaction::fichierAOuvrir(nullptr, mMenu::mOuvrir(), filtreOuvrir());
    if (chemin.isEmpty())
        return;
    m_ouvertDepuis = depuis;
    Event_OpenDocument(chemin);
    m_ouvertDepuis = nullptr;
}

QWidget *Capplication::fenetreDevant()
{
    const QList<Fenetre1 *> fenetres = fenetresCompte();
    return fenetres.isEmpty() ? static_cast<QWidget *>(fenetreMenuAJour()) : fenetres.last();
}

QWidget *Capplication::fenetreDesRefus()
{
    // A launch's refusals are about no window: they come in front of every
    // window once its files are all opened (the menu window shown then if
    // none opened).
    if (ErreursRetenues::enCours())
        return nullptr;
    // Else over the account window in front, or the menu window.
    const auto convient = [this](QWidget *a) {
        return a && a->isVisible() && (qobject_cast<Fenetre1 *>(a) || a == m_fenetreMenu);
    };
    if (convient(m_ouvertDepuis))
        return m_ouvertDepuis;
    if (QWidget *a = Menu::premierPlan(); convient(a))
        return a;
    return fenetreMenuAJour();
}

QList<Fenetre1 *> Capplication::fenetresCompte()
{
    QList<Fenetre1 *> l;
    const QWidgetList tops = topLevelWidgets();
    for (QWidget *w : tops)
        if (auto *f = qobject_cast<Fenetre1 *>(w); f && f->isVisible())
            l << f;
    return l;
}

Fenetre1 *Capplication::Event_OpenDocument(const QString &chemin)
{
    if (chemin.isEmpty())
        return nullptr;
    const QString nom = nomCanonique(chemin);
    // One window per file: two windows saving one file would each undo the
    // other's changes. The file is recognised as the guards against
    // replacing an open account recognise it, whatever path reaches it (a
    // second hard link, its folder mounted twice), a file that a save as
    // is still writing included: opened now, it would show its old content.
    if (Fenetre1 *f = Fenetre1::fenetreDuFichier(chemin)) {
        f->showNormal();
        f->raise();
        f->activateWindow();
        return f;
    }
    const QFileInfo info(chemin);
    QFile essai;
    QString raison;
    if (!Disque::ouvreEnLecture(essai, chemin, &raison)) {
        refuse(mApplication::FichierIllisible().arg(Disque::nomLisible(info.fileName()), raison), chemin);
        return nullptr;
    }
    essai.close();

    // The window shows once it has its place and name (the reading shows it).
    auto *w = new Fenetre1;
    suitFenetre(w);
    if (!w->Lecture(nom)) {
        const QString pourquoi = w->messageLecture;
        w->hide();
        w->deleteLater();
        // A reading given up as the session ends: there is nothing to say.
        if (Interruption::demandee())
            return nullptr;
        // Every refusal of the reading says why; one without words can only
        // be bytes that are no account.
        refuse(pourquoi.isEmpty() ? mStockage::PasUnCompte().arg(Disque::nomLisible(info.fileName())) : pourquoi,
               chemin);
        QTimer::singleShot(0, this, [this] { verifieFenetreMenu(); });
        return nullptr;
    }
    w->myFile = nom;
    w->setWindowTitle(Disque::nomLisible(info.fileName()));
    verifieFenetreMenu();
    return w;
}

Fenetre1 *Capplication::ouvreDocument(const QString &document)
{
    if (!estAdresseDistante(document))
        return Event_OpenDocument(document);
    // A file of this computer all the same, whose name the address spells
    // with a NUL: no file bears that name.
    const QString message = nomDeLAdresseLocale(QUrl(document)).contains('\0')
                                ? mApplication::AdresseAvecNul().arg(document)
                                : mApplication::AdresseNonLocale().arg(document);
    refuse(message, document);
    return nullptr;
}

void Capplication::refuse(const QString &message, const QString &document)
{
    if (!m_refus.actif || m_refus.montres < kRefusMontres) {
        m_refus.montres += m_refus.actif;
        AfficheErreur(message, fenetreDesRefus());
        return;
    }
    if (m_refus.autres++ == 0) {
        m_refus.premier = estAdresseDistante(document) ? document : Disque::nomLisible(document);
        m_refus.premierMessage = message;
    }
}

void Capplication::commenceRefus() { m_refus = {true, 0, 0, QString(), QString()}; }

void Capplication::finitRefus()
{
    // One message for all those not said, unless it would stand for one.
    if (m_refus.autres == 1)
        AfficheErreur(m_refus.premierMessage, fenetreDesRefus());
    else if (m_refus.autres > 1)
        AfficheErreur(mApplication::AutresRefus().arg(QString::number(m_refus.autres), m_refus.premier),
                      fenetreDesRefus());
    m_refus = {};
}

void Capplication::ouvreDocuments(const QStringList &chemins)
{
    if (m_quitEnCours)
        m_recuPendantQuit = true;
    if (!chemins.isEmpty()) {
        m_lots << chemins;
        if (m_lots.size() == 1)
            ouvreTranche();
        return;
    }
    const QList<Fenetre1 *> fenetres = fenetresCompte();
    QWidget *devant = fenetres.isEmpty() ? static_cast<QWidget *>(fenetreMenu()) : fenetres.last();
    devant->show();
    devant->raise();
    devant->activateWindow();
}

void Capplication::ouvreTranche()
{
    if (m_lots.isEmpty() || m_finSansQuestion)
        return;
    if (!m_retenuesDuLot && m_refus.actif) {
        // The launch's own files are still being opened (this runs from a
        // question one of them asks): these come after them.
        QTimer::singleShot(50, this, [this] { ouvreTranche(); });
        return;
    }
    if (!m_retenuesDuLot) {
        // As at the launch: the refusals once every file is tried.
        m_retenuesDuLot = std::make_unique<ErreursRetenues>();
        m_derniereDuLot = nullptr;
        m_suivant = 0;
        commenceRefus();
    }
    // A copy: a file's reading may run events that hand more over.
    const QStringList lot = m_lots.first();
    // Files that cannot be opened go by the thousand in a slice; an account
    // read ends its slice.
    QElapsedTimer tranche;
    tranche.start();
    while (m_suivant < lot.size()) {
        if (Fenetre1 *f = ouvreDocument(lot.at(m_suivant++)))
            m_derniereDuLot = f;
        if (m_finSansQuestion)
            return;
        if (m_suivant < lot.size() && tranche.elapsed() >= 8) {
            QTimer::singleShot(0, this, [this] { ouvreTranche(); });
            return;
        }
    }
    finitRefus();
    m_retenuesDuLot->devant(m_derniereDuLot ? m_derniereDuLot.data() : fenetreDevant());
    m_lots.removeFirst();
    m_suivant = 0;
    // The messages come up, in front of what the launch opened.
    m_retenuesDuLot.reset();
    if (!m_lots.isEmpty())
        QTimer::singleShot(0, this, [this] { ouvreTranche(); });
}

Fenetre1 *Capplication::NewDoc()
{
    const QDate aujourdhui = Horloge::aujourdhui();
    auto *w = new Fenetre1;
    suitFenetre(w);
    w->NewDoc();
    w->setWindowTitle(routines::SansTitre());
    // Heights are the content's: the menu bar, global elsewhere, comes on top.
    const int barre = w->menuBar() && !w->menuBar()->isNativeMenuBar() ? w->menuBar()->sizeHint().height() : 0;
    w->setGeometry(10, 50, w->width(), 300 + barre);
    // The account's own values came with the window's NewDoc; a new
    // account's statistics period is today.
    PeriodeStatistiquesDuJour(aujourdhui);
    w->show();
    w->raise();
    w->activateWindow();
    verifieFenetreMenu();
    return w;
}

void Capplication::installeFenetrePreferences(std::function<QWidget *()> accesseur)
{
    accesseurPreferences() = std::move(accesseur);
}

void Capplication::EditPreferences()
{
    QWidget *w = accesseurPreferences() ? accesseurPreferences()() : preferencesProvisoire();
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

void Capplication::suitFenetre(Fenetre1 *w)
{
    connect(w, &Fenetre1::fermee, this, [this] {
        QTimer::singleShot(0, this, [this] { verifieFenetreMenu(); });
    });
    connect(w, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] { verifieFenetreMenu(); });
    });
}

QMainWindow *Capplication::fenetreMenu()
{
    if (m_fenetreMenu.isNull())
        m_fenetreMenu = new FenetreMenu;
    return m_fenetreMenu;
}

QMainWindow *Capplication::fenetreMenuAJour()
{
    verifieFenetreMenu();
    return fenetreMenu();
}

void Capplication::verifieFenetreMenu()
{
    if (m_quitEnCours)
        return;
    if (fenetresCompte().isEmpty()) {
        if (!fenetreMenu()->isVisible())
            fenetreMenu()->show();
    } else if (!m_fenetreMenu.isNull() && m_fenetreMenu->isVisible()) {
        m_fenetreMenu->hide();
    }
}


bool Capplication::Quitte()
{
    if (m_quitEnCours)
        return false;
    // A question is up in a window: the quit asks its own once that one is
    // answered and acted upon.
    if (Interaction::attendsSonTour(this, [this] { Quitte(); }, QStringLiteral("quitter")))
        return false;
    m_quitEnCours = true;
    const QList<Fenetre1 *> fenetres = fenetresCompte();
    for (Fenetre1 *f : fenetres) {
        QPointer<Fenetre1> garde(f);
        if (!f->close() && garde && garde->isVisible()) {
            // This window keeps its account open: the quit stops here, and
            // the messages waiting come up.
            m_quitEnCours = false;
            m_recuPendantQuit = false;
            verifieFenetreMenu();
            ErreurWindow::reprend();
            return false;
        }
        // Its messages, unread, go with it: they would come up over the
        // next window's question and take its keys.
        if (garde)
            ErreurWindow::retireMessagesDe(garde);
    }
    // A later launch that handed files over while the questions were up,
    // or just before the end, has them opened in windows that stay: the
    // quit ends at the windows it asked about. From here no launch is
    // told its files were taken.
    if (std::exchange(m_recuPendantQuit, false) || !m_lots.isEmpty() || (m_canal && !m_canal->finit())) {
        m_quitEnCours = false;
        verifieFenetreMenu();
        return false;
    }
    Event_Close();
    // Messages not read yet were about windows now closed.
    ErreurWindow::retireTout();
    for (QWidget *w : topLevelWidgets())
        w->close();
    if (!m_echecReglages.isEmpty()) {
        // The settings lost are said, and the program ends once it is read.
        AfficheErreur(m_echecReglages, nullptr);
        ErreurWindow::quandToutLu([] { QCoreApplication::quit(); });
        return true;
    }
    quit();
    return true;
}
