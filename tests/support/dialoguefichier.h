#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Answers the next file dialog the program opens (the real Qt dialog, not
// the answer seam) as a person does: `nom` typed over its name field, then
// Return or a click on its accept button. A question that follows (Qt's
// "replace?") is noted and answered "Yes". Set up before the command that
// opens the dialog; read after it.
class ReponseDialogueFichier : public QObject
{
public:
    ReponseDialogueFichier(const QString &nom, bool entree, const QString &dossier = QString())
        : m_nom(nom), m_entree(entree), m_dossier(dossier)
    {
        QTimer::singleShot(0, this, [this] { reponds(); });
    }

    bool vu = false;  // a file dialog opened
    QString question; // the text of the question asked after it, if any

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
        dialogue->activateWindow();
        if (!champ || !accepte || !QTest::qWaitForWindowActive(dialogue)) {
            dialogue->reject();
            return;
        }
        champ->setFocus();
        champ->selectAll();
        QTest::keyClicks(champ, m_nom);
        QTimer::singleShot(0, this, [this] {
            if (auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                question = q->text();
                q->button(QMessageBox::Yes)->click();
            }
        });
        if (m_entree)
            QTest::keyClick(champ, Qt::Key_Return);
        else
            QTest::mouseClick(accepte, Qt::LeftButton);
        if (dialogue->isVisible())
            dialogue->reject();
    }

    QString m_nom;
    bool m_entree;
    QString m_dossier;
};
