#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Answers the next file dialog the program opens (the real Qt dialog, not
// the answer seam) as a person does: `nom` typed over its name field, then
// Return or a click on its accept button. A question that follows (Qt's
// "replace?") is noted and answered "Yes". Given several names, each is
// typed in turn while the dialog stays open after the one before, the error
// sheet that refused it over the dialog (noted, then closed by its OK); the
// dialog still open after the last is cancelled. Set up before the command
// that opens the dialog; read after it.
class ReponseDialogueFichier : public QObject
{
public:
    ReponseDialogueFichier(const QString &nom, bool entree, const QString &dossier = QString())
        : ReponseDialogueFichier(QStringList{nom}, entree, dossier)
    {
    }
    ReponseDialogueFichier(const QStringList &noms, bool entree, const QString &dossier = QString())
        : m_noms(noms), m_entree(entree), m_dossier(dossier)
    {
        QTimer::singleShot(0, this, [this] { reponds(); });
    }

    // Called while Qt's question is up, before it is answered.
    std::function<void()> pendantLaQuestion;
    bool vu = false;  // a file dialog opened
    QString question; // the text of the question asked after it, if any
    // For each name the dialog refused with the error sheet over it: the
    // sheet's message, and the name field and the folder the dialog still
    // showed under it.
    QStringList refus;
    QStringList champsRefuses;
    QStringList dossiersRefuses;

private:
    void reponds()
    {
        auto *dialogue = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        vu = true;
        if (!m_dossier.isEmpty())
            dialogue->setDirectory(m_dossier);
        auto *champ = dialogue->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *boutons = dialogue->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QPushButton *accepte = nullptr;
        if (boutons)
            for (QAbstractButton *b : boutons->buttons())
                if (boutons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    accepte = qobject_cast<QPushButton *>(b);
        for (const QString &nom : std::as_const(m_noms)) {
            dialogue->activateWindow();
            if (!champ || !accepte || !QTest::qWaitForWindowActive(dialogue))
                break;
            champ->setFocus();
            champ->selectAll();
            QTest::keyClicks(champ, nom);
            QTimer::singleShot(0, this, [this] {
                if (auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    question = q->text();
                    if (pendantLaQuestion)
                        pendantLaQuestion();
                    q->button(QMessageBox::Yes)->click();
                }
            });
            if (m_entree)
                QTest::keyClick(champ, Qt::Key_Return);
            else
                QTest::mouseClick(accepte, Qt::LeftButton);
            if (!dialogue->isVisible())
                return;
            auto *feuille = dialogue->findChild<QDialog *>(QStringLiteral("ErreurWindow"));
            if (!feuille || !feuille->isVisible())
                break;
            auto *message = feuille->findChild<QLabel *>(QStringLiteral("STerreur"));
            refus << (message ? message->text() : QString());
            champsRefuses << champ->text();
            dossiersRefuses << dialogue->directory().absolutePath();
            if (auto *ok = feuille->findChild<QPushButton *>(QStringLiteral("PushButton1")))
                QTest::mouseClick(ok, Qt::LeftButton);
        }
        if (dialogue->isVisible())
            dialogue->reject();
    }

    QStringList m_noms;
    bool m_entree;
    QString m_dossier;
};
