/*
 * Builds the two shared confirmation sheets, SaveChanges and Suppression, from common parts
 * (window flags, font and fixed size, wrapped question label, warning icon, buttons) and asks
 * their question through pose. Each sheet is made on the first instance() call and held by a
 * QPointer in a function-local static, so a sheet that was deleted is built afresh on the next
 * call. pose puts the sheet over the caller's window, empties the sheet's ButtonPressed and gives
 * Interaction::montreFeuille a reader of it. The buttons write their answer into ButtonPressed and
 * hide the sheet; Escape and the window's close write "Cancel".
 */
#include "feuilles.h"
#include "interaction.h"
#include "mdialogs.h"
#include "sons.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QStyle>
#include <QWidget>

namespace Feuilles {

// CustomizeWindowHint turns off the default decorations, so of those only the title bar asked for
// by WindowTitleHint is requested.
Qt::WindowFlags drapeaux() { return Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint; }

QLabel *question(QWidget *parent, const QString &texte, const QRect &r)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(QStringLiteral("StaticText1"));
    l->setGeometry(r);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label takes no clicks or selection, so the focus stays on the buttons.
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

void prepare(QDialog *feuille, const char *nom, QSize taille)
{
    feuille->setObjectName(QString::fromLatin1(nom));
    feuille->setWindowTitle(QStringLiteral("Sans titre"));
    // The layout was drawn for a 12-pixel system font.
    QFont f = feuille->font();
    f.setPixelSize(12);
    feuille->setFont(f);
    // The children are placed at absolute positions, so the sheet cannot be resized around them.
    feuille->setFixedSize(taille);
}

QLabel *iconeAttention(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("Canvas1"));
    l->setGeometry(13, 13, 46, 46);
    // Left out of the Tab chain: only the buttons take the keyboard.
    l->setFocusPolicy(Qt::NoFocus);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A 32-pixel picture, aligned to the top left of its 46 by 46 label.
    l->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    return l;
}

QPushButton *bouton(QWidget *parent, const char *nom, const QString &texte, const QRect &r)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(r);
    // Return presses the button that has the focus, as everywhere on the
    // desktop; the default button only while no other button has it.
    b->setAutoDefault(true);
    return b;
}

QString pose(QDialog *feuille, QString &bouton, QWidget *parent, const QString &nomQuestion, QPushButton *defaut,
             QWidget *dessus, const QString &titre)
{
    // Another sheet up (maybe this very one, over another window): this
    // question is not asked, and the sheet up stays where it is, with its
    // answer to come.
    if (!Interaction::reponseEnAttente() && Interaction::feuilleEnCours()) {
        Interaction::montreFeuille(feuille, nomQuestion, {});
        return QStringLiteral("Cancel");
    }
    QWidget *fenetre = parent ? parent->window() : nullptr;
    // The parent lies inside this very sheet: the window under the sheet is used instead, so the
    // sheet never becomes its own parent.
    if (fenetre == feuille)
        fenetre = feuille->parentWidget() ? feuille->parentWidget()->window() : nullptr;
    if (feuille->parentWidget() != fenetre)
        feuille->setParent(fenetre, drapeaux());
    if (!fenetre) {
        // Never the stored "Sans titre", which would name another account.
        feuille->setWindowTitle(titre);
        if (dessus)
            Interaction::placeFeuille(feuille, dessus);
    }
    // Each showing starts on the default button: Return alone gives the
    // default answer, whichever button had the focus the time before.
    defaut->setFocus(Qt::OtherFocusReason);
    bouton.clear(); // never read a stale answer
    // `bouton` lives as long as the sheet, which the question may outlive.
    QPointer<QDialog> garde(feuille);
    // Points at the sheet's own member, so it is read only while garde shows the sheet still
    // exists.
    QString *lu = &bouton;
    const QString r = Interaction::montreFeuille(feuille, nomQuestion, [garde, lu]() -> QString {
        if (!garde || lu->isEmpty())
            return QStringLiteral("Cancel");
        return *lu;
    });
    // An empty answer from montreFeuille also counts as "Cancel".
    const QString reponse = r.isEmpty() ? QStringLiteral("Cancel") : r;
    // bouton is a member of the sheet: it is written only if the sheet outlived the question.
    if (garde) {
        bouton = reponse;
        if (fenetre == nullptr)
            garde->setWindowModality(Qt::ApplicationModal);
    }
    return reponse;
}

} // namespace Feuilles

using namespace Feuilles;

namespace {
QPointer<SaveChanges> &partageSave()
{
    // Null on the first call, and again once the sheet is deleted, which makes instance() build a
    // new one.
    static QPointer<SaveChanges> p;
    return p;
}
QPointer<Suppression> &partageSup()
{
    static QPointer<Suppression> p;
    return p;
}
}

// ---- SaveChanges -------------------------------------------------------------

SaveChanges *SaveChanges::instance()
{
    if (partageSave().isNull()) {
        partageSave() = new SaveChanges;
        // The alert sounds only when a sheet is built, not at each demande.
        partageSave()->Event_Open();
    }
    return partageSave();
}

QString SaveChanges::demande(QWidget *parent)
{
    SaveChanges *f = instance();
    // m_save is the default, so each showing starts with the focus on Save.
    return pose(f, f->ButtonPressed, parent, QStringLiteral("SaveChanges"), f->m_save);
}

SaveChanges::SaveChanges()
    : QDialog(nullptr, drapeaux())
{
    prepare(this, "SaveChanges", QSize(418, 142));
    m_question = question(this, mDialogs::efEnregistrerModif(), QRect(70, 20, 303, 30));
    m_save = bouton(this, "Save", mDialogs::bEnregistrer(), QRect(287, 80, 105, 20));
    // Save answers Return while no other button holds the focus.
    m_save->setDefault(true);
    m_cancel = bouton(this, "Cancel", mDialogs::bAnnuler(), QRect(154, 80, 121, 20));
    m_icone = iconeAttention(this);
    // Made last, NoSave would come last in the Tab order, so the order is set by hand: NoSave (x
    // 13), Cancel (x 154), Save (x 287).
    m_noSave = bouton(this, "NoSave", mDialogs::bNePasEnregistrer(), QRect(13, 80, 135, 20));
    // The keyboard goes through the buttons as the eye does, left to right.
    setTabOrder(m_noSave, m_cancel);
    setTabOrder(m_cancel, m_save);
    connect(m_save, &QPushButton::clicked, this, &SaveChanges::Save_Action);
    connect(m_cancel, &QPushButton::clicked, this, &SaveChanges::Cancel_Action);
    connect(m_noSave, &QPushButton::clicked, this, &SaveChanges::NoSave_Action);
}

void SaveChanges::Save_Action()
{
    // The answer is set before hide(), so a reader that runs once the sheet is hidden finds it.
    ButtonPressed = QStringLiteral("Save");
    hide();
}
void SaveChanges::Cancel_Action()
{
    ButtonPressed = QStringLiteral("Cancel");
    hide();
}
void SaveChanges::NoSave_Action()
{
    ButtonPressed = QStringLiteral("NoSave");
    hide();
}
void SaveChanges::reject()
{
    // Set before QDialog::reject() hides the sheet with the Rejected result.
    ButtonPressed = QStringLiteral("Cancel");
    QDialog::reject();
}
void SaveChanges::Event_Open() { JoueAlerte(); }

// ---- Suppression -------------------------------------------------------------

Suppression *Suppression::instance()
{
    if (partageSup().isNull())
        partageSup() = new Suppression;
    return partageSup();
}

QString Suppression::demande(QWidget *parent)
{
    Suppression *f = instance();
    // Suppression's m_save is its delete button, the default; it answers "Delete", not "Save".
    return pose(f, f->ButtonPressed, parent, QStringLiteral("Suppression"), f->m_save);
}

QString Suppression::demandeAuDessus(QWidget *dessus, const QString &titre)
{
    Suppression *f = instance();
    // With no parent the window is null: the sheet is attached to no window, is placed over dessus
    // and takes titre.
    return pose(f, f->ButtonPressed, nullptr, QStringLiteral("Suppression"), f->m_save, dessus, titre);
}

Suppression::Suppression()
    : QDialog(nullptr, drapeaux())
{
    prepare(this, "Suppression", QSize(349, 109));
    m_icone = iconeAttention(this);
    m_question = question(this, mDialogs::efVoulezVousSupprimer(), QRect(70, 20, 257, 30));
    m_cancel = bouton(this, "Cancel", mDialogs::bAnnuler(), QRect(104, 74, 105, 20));
    m_save = bouton(this, "Save", mDialogs::bSupprimerDg(), QRect(216, 74, 111, 20));
    m_save->setDefault(true);
    // No Tab order is set: the creation order, Cancel (x 104) then Delete (x 216), already runs
    // left to right.
    connect(m_cancel, &QPushButton::clicked, this, &Suppression::Cancel_Action);
    connect(m_save, &QPushButton::clicked, this, &Suppression::Save_Action);
}

void Suppression::Cancel_Action()
{
    ButtonPressed = QStringLiteral("Cancel");
    hide();
}
void Suppression::Save_Action()
{
    ButtonPressed = QStringLiteral("Delete");
    hide();
}
void Suppression::reject()
{
    ButtonPressed = QStringLiteral("Cancel");
    QDialog::reject();
}
