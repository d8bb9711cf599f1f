#include "interaction.h"
#include "erreurwindow.h"
#include "placement.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QQueue>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <utility>

namespace {
struct Attente {
    QPointer<QObject> demandeur;
    std::function<void()> demande;
    QString genre;
};

struct Etat {
    QQueue<QString> reponses;
    // The sheets whose exec() runs (one, unless a caller nested another
    // event loop's question), and the requests waiting for their turn.
    QList<QPointer<QDialog>> feuilles;
    QList<Attente> attente;
    bool reprise = false;       // a waiting request is being run: its turn
    bool reprisePrevue = false; // a look after an application-modal dialog
    QStringList questions;
    QStringList erreurs;
    Interaction::LecteurSon *lecteur = nullptr;
    std::function<void()> bip;
};
Etat &etat()
{
    static Etat e;
    return e;
}

// Qt's file list writes sizes and dates in the system's language, which may be
// English. Dates take the program's own day/month/year form; sizes French
// units, with the number's decimal mark of the user's locale, as every amount.
class FormatsDuProgramme : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *fichiers = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !fichiers || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 1 && !fichiers->isDir(source)) {
            const QLocale francais(QLocale::French, QLocale::France);
            QString t = francais.formattedDataSize(fichiers->size(source));
            return t.replace(francais.decimalPoint(), QLocale().decimalPoint());
        }
        if (index.column() == 3) {
            const QDateTime quand = fichiers->lastModified(source);
            return quand.isValid() ? quand.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
        }
        return QIdentityProxyModel::data(index, role);
    }
};
}

namespace Interaction {

void pousseReponse(const QString &reponse) { etat().reponses.enqueue(reponse); }
bool reponseEnAttente() { return !etat().reponses.isEmpty(); }
QString reponseSuivante() { return etat().reponses.isEmpty() ? QString() : etat().reponses.head(); }
QString prendReponse() { return etat().reponses.isEmpty() ? QString() : etat().reponses.dequeue(); }
QString prendReponsePour(const QString &question)
{
    etat().questions << question;
    return prendReponse();
}
void videReponses()
{
    etat().reponses.clear();
    etat().questions.clear();
    etat().erreurs.clear();
}
QStringList questionsPosees() { return etat().questions; }

void placeFeuille(QDialog *feuille, QWidget *dessus)
{
    QWidget *parent = dessus ? dessus : feuille->parentWidget();
    if (!parent)
        return;
    QWidget *fenetre = parent->window();
    // A sheet belongs to its window: its name, and a place at the top of the
    // window, inside its frame and inside the screen.
    if (!dessus)
        feuille->setWindowTitle(fenetre->windowTitle());
    const QSize taille = feuille->frameGeometry().size().expandedTo(feuille->size());
    const QRect cadre = fenetre->frameGeometry();
    QRect place(QPoint(cadre.x() + (cadre.width() - taille.width()) / 2, fenetre->geometry().y()), taille);
    place = Placement::dansZone(place, cadre);
    if (QScreen *ecran = fenetre->screen())
        place = Placement::dansZone(place, ecran->availableGeometry());
    feuille->move(place.topLeft());
}

namespace {
void avanceFeuille(QDialog *feuille)
{
    feuille->raise();
    feuille->activateWindow();
}

// A dialog held for the whole application (a file dialog opened by an
// answer, before its caller has acted upon it) is part of the turn before.
bool occupe()
{
    if (feuilleEnCours())
        return true;
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->windowModality() == Qt::ApplicationModal;
}

void reprendSuivante();

void planifieReprise(int delai)
{
    if (delai > 0) {
        // Such a dialog says nothing when it closes: looked at again soon.
        if (std::exchange(etat().reprisePrevue, true))
            return;
        QTimer::singleShot(delai, qApp, [] {
            etat().reprisePrevue = false;
            reprendSuivante();
        });
        return;
    }
    QTimer::singleShot(0, qApp, reprendSuivante);
}

// From the event loop, once the question before has been answered and its
// caller has acted upon the answer: the first request waiting, then the next.
void reprendSuivante()
{
    Etat &e = etat();
    if (e.attente.isEmpty() || e.reprise)
        return;
    if (occupe()) {
        if (!feuilleEnCours())
            planifieReprise(100);
        return; // the sheet up plans the next look when it is answered
    }
    const Attente a = e.attente.takeFirst();
    if (a.demandeur) {
        e.reprise = true;
        a.demande();
        e.reprise = false;
    }
    if (!e.attente.isEmpty())
        planifieReprise(0);
}
} // namespace

QDialog *feuilleEnCours()
{
    QList<QPointer<QDialog>> &f = etat().feuilles;
    f.removeAll(QPointer<QDialog>());
    return f.isEmpty() ? nullptr : f.constLast().data();
}

bool attendsSonTour(QObject *demandeur, std::function<void()> demande, const QString &genre)
{
    // Asked while none is up, a question comes at once, even before those
    // still waiting: a quit going from one window's question to the next
    // keeps its course.
    QDialog *haut = feuilleEnCours();
    if (!haut)
        return false;
    // The same request made again while it waits ("Fermer", then Ctrl+W)
    // would ask its question a second time, after the first was answered.
    QList<Attente> &attente = etat().attente;
    const bool deja = !genre.isEmpty() && std::any_of(attente.cbegin(), attente.cend(), [&](const Attente &a) {
        return a.demandeur == demandeur && a.genre == genre;
    });
    if (!deja)
        attente.append({demandeur, std::move(demande), genre});
    avanceFeuille(haut);
    return true;
}

QString montreFeuille(QDialog *feuille, const QString &question,
                      const std::function<QString()> &lireReponse)
{
    if (reponseEnAttente()) {
        etat().questions << question;
        return prendReponse();
    }
    if (QDialog *haut = feuilleEnCours()) {
        avanceFeuille(haut);
        bip();
        return QString();
    }
    // A window-modal dialog with no window to belong to blocks nothing:
    // without one, the question holds the whole application.
    feuille->setWindowModality(feuille->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    placeFeuille(feuille);
    // A sheet that unfolds more of itself (the print dialog's options) stays
    // on the screen.
    Placement::tientEnGrandissant(feuille);
    etat().feuilles.append(feuille);
    QPointer<QDialog> garde(feuille);
    feuille->exec();
    etat().feuilles.removeAll(garde);
    etat().feuilles.removeAll(QPointer<QDialog>());
    // The requests that waited are taken once the caller has acted upon
    // this answer, from the event loop.
    if (!etat().attente.isEmpty())
        planifieReprise(0);
    return lireReponse ? lireReponse() : QString();
}

void prepareDialogueFichier(QFileDialog *dialogue)
{
    dialogue->setProxyModel(new FormatsDuProgramme(dialogue));
    // Wide enough at first for the name, size, type and a whole date.
    dialogue->resize(dialogue->size().expandedTo(QSize(780, 440)));
    // Headings fit their column (and the dates theirs) once a folder is read.
    auto *modele = dialogue->findChild<QFileSystemModel *>();
    auto *vue = dialogue->findChild<QTreeView *>();
    if (!modele || !vue)
        return;
    QObject::connect(modele, &QFileSystemModel::directoryLoaded, vue, [vue] {
        QHeaderView *h = vue->header();
        for (int col = 1; col < h->count(); ++col)
            vue->resizeColumnToContents(col);
    });
}

QString fichierAOuvrir(QWidget *parent, const QString &titre, const QString &filtre,
                       const QString &dossier)
{
    if (reponseEnAttente()) {
        etat().questions << titre;
        return prendReponse();
    }
    QFileDialog dialogue(parent, titre, dossier, filtre);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    prepareDialogueFichier(&dialogue);
    if (dialogue.exec() != QDialog::Accepted)
        return QString();
    return dialogue.selectedFiles().value(0);
}

namespace {
// The endings ("*.txt" gives ".txt") of a file dialog's type.
QStringList finsDuFiltre(const QString &filtre)
{
    const qsizetype debut = filtre.indexOf(QLatin1Char('('));
    const qsizetype fin = filtre.lastIndexOf(QLatin1Char(')'));
    QStringList fins;
    if (debut < 0 || fin <= debut)
        return fins;
    for (const QString &motif : filtre.mid(debut + 1, fin - debut - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (motif.startsWith(QLatin1String("*.")) && motif.size() > 2)
            fins << motif.mid(1);
    return fins;
}

// A save dialog whose types are told apart by their endings: a name that
// ends with one of them, in any case, keeps it whatever type is shown
// ("releve.csv" under the first type stays "releve.csv"); any other name
// gets the first ending of the type shown ("essai" or "releve.2026" under
// "text/tab (*.txt)" becomes "essai.txt", "releve.2026.txt"). The name is
// completed in the name field itself before the dialog asks whether to
// replace a file, so that the question names the file really written, and
// the same whether the name is confirmed by Return in the field or by the
// button.
class DialogueEnregistrement : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    ~DialogueEnregistrement() override { RendErreur(this); }
    void completeLesFins(bool oui) { completeLesFins_ = oui; }
    void refus(const std::function<QString(const QString &)> &f) { refus_ = f; }
    void releve(const std::function<QString(const QString &, bool)> &f) { releve_ = f; }

    void accept() override
    {
        if (completeLesFins_)
            completeLeNom();
        // A file the caller refuses is not asked about, nor taken: the
        // refusal, naming it, comes up over the dialog, which stays open on
        // that name for another to be chosen. Closed, it would leave the
        // message's "choose another name" with nowhere to choose.
        const QString chemin = selectedFiles().value(0);
        if (const QString pourquoi = refus_ && !chemin.isEmpty() ? refus_(chemin) : QString();
            !pourquoi.isEmpty()) {
            AfficheErreur(pourquoi, this);
            return;
        }
        // What the file is as the question whether to replace it is asked
        // (the dialog's own, within accept()): the answer is about that.
        if (releve_ && !chemin.isEmpty())
            releve_(chemin, false);
        QFileDialog::accept();
    }

    // Once the question is answered, or at once where none was asked:
    // the file the user agreed to replace is taken right then.
    void done(int resultat) override
    {
        if (resultat == Accepted && releve_) {
            const QString chemin = selectedFiles().value(0);
            if (const QString pourquoi = chemin.isEmpty() ? QString() : releve_(chemin, true); !pourquoi.isEmpty()) {
                AfficheErreur(pourquoi, this);
                return;
            }
        }
        QFileDialog::done(resultat);
    }

private:
    void completeLeNom()
    {
        auto *champ = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString chemin = selectedFiles().value(0);
        // A name ending with "/" ("compte.tra/") names no file of its own to
        // complete: given an ending it would become "compte.tra/.tra".
        if (!champ || chemin.isEmpty() || QFileInfo(chemin).isDir() || chemin.endsWith(QLatin1Char('/')))
            return;
        QStringList connues;
        for (const QString &filtre : nameFilters())
            connues << finsDuFiltre(filtre);
        const QString nom = QFileInfo(chemin).fileName();
        const bool connue = std::any_of(connues.cbegin(), connues.cend(), [&nom](const QString &f) {
            return nom.size() > f.size() && nom.endsWith(f, Qt::CaseInsensitive);
        });
        const QStringList fins = finsDuFiltre(selectedNameFilter());
        if (connue || fins.isEmpty())
            return;
        // A name typed with a final dot ("essai.") takes the ending once.
        const QString fin = chemin.endsWith(QLatin1Char('.')) ? fins.first().mid(1) : fins.first();
        // selectFile() leaves the field as typed while it has the focus
        // (Return pressed in it): the field is completed directly. A name
        // in quotes would read as a list of names there.
        if (champ->text().contains(QLatin1Char('"')))
            selectFile(chemin + fin);
        else
            champ->setText(champ->text() + fin);
    }

    bool completeLesFins_ = false;
    std::function<QString(const QString &)> refus_;
    std::function<QString(const QString &, bool)> releve_;
};
} // namespace

QString fichierAEnregistrer(QWidget *parent, const QString &titre,
                            const QString &nomPropose, const QString &filtre,
                            const QString &suffixe, const std::function<QString(const QString &)> &refus,
                            const std::function<QString(const QString &, bool)> &releve)
{
    if (reponseEnAttente()) {
        etat().questions << titre;
        const QString reponse = prendReponse();
        if (releve && !reponse.isEmpty())
            releve(reponse, true);
        return reponse;
    }
    DialogueEnregistrement dialogue(parent, titre, nomPropose, filtre);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // With a fixed extension the dialog adds it itself, before it asks
    // whether to replace a file of that full name; without one, the name
    // is completed by the types' endings.
    if (!suffixe.isEmpty()) {
        dialogue.setDefaultSuffix(suffixe);
    } else {
        dialogue.completeLesFins(true);
    }
    // A dialog of the desktop's would hand back the name as typed, after its
    // own replace question, and close whatever the name: a refused name
    // could only be told once the dialog is gone.
    if (suffixe.isEmpty() || refus || releve)
        dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.refus(refus);
    dialogue.releve(releve);
    prepareDialogueFichier(&dialogue);
    if (dialogue.exec() != QDialog::Accepted)
        return QString();
    return dialogue.selectedFiles().value(0);
}

void noteErreur(const QString &message) { etat().erreurs << message; }
QStringList erreursAffichees() { return etat().erreurs; }

void installeLecteurSon(LecteurSon *lecteur) { etat().lecteur = lecteur; }
LecteurSon *lecteurSon() { return etat().lecteur; }

void bip()
{
    if (etat().bip)
        etat().bip();
    else
        QApplication::beep();
}
void installeBip(std::function<void()> f) { etat().bip = std::move(f); }
}
