#pragma once
// The page set-up dialog: the paper size and the orientation of a printer's
// pages. It is the program's own because the platform's refuses every printer
// it does not drive itself, and on a machine without a printer every job
// writes a PDF file through such a printer.
//
//   MiseEnPage::demande(imprimante);       // "OK" or "Annuler"
//
// What OK leaves in the printer serves its later prints; Annuler changes
// nothing. The answer goes through Interaction: a test queues "OK A5 Paysage"
// (the paper by its short name, then the orientation; either may be left
// out), "OK" (nothing changes) or "Annuler". The question is recorded as
// "Format d'impression".
#include <QDialog>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QComboBox;
class QPrinter;
class QPushButton;
class QRadioButton;

class MiseEnPage : public QDialog
{
    Q_OBJECT
public:
    explicit MiseEnPage(QWidget *parent = nullptr);

    // The papers offered, in order.
    static QList<QPageSize::PageSizeId> formats();
    // "A4", "US Letter": the name a scripted answer gives.
    static QString nomCourt(QPageSize::PageSizeId id);

    // Shows that layout's paper (added at the end when it is none of the
    // papers offered) and orientation.
    void montre(const QPageLayout &mise);
    QPageSize formatChoisi() const;
    QPageLayout::Orientation orientationChoisie() const;

    QComboBox *PopupFormat() const { return m_formats; }
    QRadioButton *rbPortrait() const { return m_portrait; }
    QRadioButton *rbPaysage() const { return m_paysage; }
    QPushButton *ButtonOK() const { return m_ok; }
    QPushButton *ButtonAnnuler() const { return m_annuler; }

    // Asks, then sets the printer's paper and orientation when the answer is
    // OK. Returns the answer's first word: "OK" or "Annuler".
    static QString demande(QPrinter *imprimante, QWidget *parent = nullptr);

private:
    QComboBox *m_formats;
    QRadioButton *m_portrait;
    QRadioButton *m_paysage;
    QPushButton *m_ok;
    QPushButton *m_annuler;
};
