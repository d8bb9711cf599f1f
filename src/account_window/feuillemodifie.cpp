/*
 * One shared dialog asks whether a save should replace a file that another program changed. It is
 * made on the first call to demande and reused afterwards. demande puts the file name into the
 * question and passes the dialog to pose, along with ButtonPressed and the Cancel button. Each
 * button records its answer in ButtonPressed and hides the dialog. Escape and the window close go
 * through reject, which records Cancel.
 */
#include "feuillemodifie.h"

#include "feuilles.h"
#include "mdialogs.h"
#include "mfenetre1.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSize>

using namespace Feuilles;

namespace {
QPointer<FichierModifie> &partageModifie()
{
    // The QPointer turns null if the dialog is deleted, so instance() then builds a new one.
    static QPointer<FichierModifie> p;
    return p;
}
} // namespace

FichierModifie *FichierModifie::instance()
{
    if (partageModifie().isNull())
        partageModifie() = new FichierModifie;
    return partageModifie();
}

QString FichierModifie::demande(QWidget *parent, const QString &nom)
{
    FichierModifie *f = instance();
    f->m_question->setText(mFenetre1::FichierModifieAilleurs().arg(nom));
    return pose(f, f->ButtonPressed, parent, QStringLiteral("FichierModifie"), f->m_annuler);
}

FichierModifie::FichierModifie()
    : QDialog(nullptr, drapeaux())
{
    prepare(this, "FichierModifie", QSize(418, 142));
    m_icone = iconeAttention(this);
    // Room for a long file name on three lines.
    m_question = question(this, QString(), QRect(70, 20, 330, 60));
    // A file's name is shown as it is, whatever marks it holds.
    m_question->setTextFormat(Qt::PlainText);
    m_remplacer = bouton(this, "Replace", mFenetre1::bRemplacer(), QRect(166, 104, 111, 20));
    m_annuler = bouton(this, "Cancel", mDialogs::bAnnuler(), QRect(287, 104, 105, 20));
    // Keeping the other program's file is what Return does.
    m_annuler->setDefault(true);
    setTabOrder(m_remplacer, m_annuler);
    connect(m_remplacer, &QPushButton::clicked, this, [this] {
        ButtonPressed = QStringLiteral("Replace");
        hide();
    });
    connect(m_annuler, &QPushButton::clicked, this, [this] {
        ButtonPressed = QStringLiteral("Cancel");
        hide();
    });
}

// The answer is set before QDialog::reject so that a dismissal reads as Cancel.
void FichierModifie::reject()
{
    ButtonPressed = QStringLiteral("Cancel");
    QDialog::reject();
}
