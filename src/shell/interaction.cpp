#include "interaction.h"
#include "placement.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QQueue>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace {
struct Etat {
    QQueue<QString> reponses;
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

QString montreFeuille(QDialog *feuille, const QString &question,
                      const std::function<QString()> &lireReponse)
{
    if (reponseEnAttente()) {
        etat().questions << question;
        return prendReponse();
    }
    // A window-modal dialog with no window to belong to blocks nothing:
    // without one, the question holds the whole application.
    feuille->setWindowModality(feuille->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    placeFeuille(feuille);
    feuille->exec();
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

QString fichierAOuvrir(QWidget *parent, const QString &titre, const QString &filtre)
{
    if (reponseEnAttente()) {
        etat().questions << titre;
        return prendReponse();
    }
    QFileDialog dialogue(parent, titre, QString(), filtre);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    prepareDialogueFichier(&dialogue);
    if (dialogue.exec() != QDialog::Accepted)
        return QString();
    return dialogue.selectedFiles().value(0);
}

namespace {
// The save dialog adds its default ending only to a name without any:
// "releve.2026" would stay a file no writer knows. Where asked, a name that
// does not end with one of the chosen type's endings gets the first of
// them, before the dialog asks whether to replace a file of that name.
class DialogueEnregistrement : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    void completeLesFins(bool oui) { completeLesFins_ = oui; }

    void accept() override
    {
        const QString chemin = selectedFiles().value(0);
        if (completeLesFins_ && !chemin.isEmpty()) {
            const QString filtre = selectedNameFilter();
            const qsizetype debut = filtre.indexOf(QLatin1Char('('));
            const qsizetype fin = filtre.lastIndexOf(QLatin1Char(')'));
            const QStringList motifs = debut >= 0 && fin > debut
                                           ? filtre.mid(debut + 1, fin - debut - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                           : QStringList();
            QStringList fins;
            for (const QString &motif : motifs)
                if (motif.startsWith(QLatin1String("*.")) && motif.size() > 2)
                    fins << motif.mid(1);
            const QString nom = QFileInfo(chemin).fileName();
            const bool connue = std::any_of(fins.cbegin(), fins.cend(), [&nom](const QString &f) {
                return nom.size() > f.size() && nom.endsWith(f, Qt::CaseInsensitive);
            });
            if (!fins.isEmpty() && !connue && !QFileInfo(chemin).isDir())
                selectFile(chemin + fins.first());
        }
        QFileDialog::accept();
    }

private:
    bool completeLesFins_ = false;
};
} // namespace

QString fichierAEnregistrer(QWidget *parent, const QString &titre,
                            const QString &nomPropose, const QString &filtre,
                            const QString &suffixe)
{
    if (reponseEnAttente()) {
        etat().questions << titre;
        return prendReponse();
    }
    // The dialog adds the extension itself, before it asks whether to
    // replace an existing file of that full name.
    DialogueEnregistrement dialogue(parent, titre, nomPropose, filtre);
    dialogue.completeLesFins(suffixe.isEmpty());
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    if (!suffixe.isEmpty()) {
        dialogue.setDefaultSuffix(suffixe);
    } else {
        // Without a fixed extension, a name typed without one gets the
        // chosen type's ("essai" under "text/tab (*.txt)" is "essai.txt").
        const auto extensionDu = [](const QString &filtre) {
            const qsizetype debut = filtre.indexOf(QLatin1String("(*."));
            if (debut < 0)
                return QString();
            qsizetype fin = debut + 3;
            while (fin < filtre.size() && filtre.at(fin).isLetterOrNumber())
                ++fin;
            return filtre.mid(debut + 3, fin - debut - 3);
        };
        dialogue.setDefaultSuffix(extensionDu(dialogue.selectedNameFilter()));
        QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue,
                         [&dialogue, extensionDu](const QString &f) { dialogue.setDefaultSuffix(extensionDu(f)); });
    }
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
