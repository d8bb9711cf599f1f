/*
 * Builds and runs the page set-up dialog: a paper combo whose items carry their QPageSize as data,
 * and two orientation buttons. demande() makes the dialog on the stack and loads the printer's
 * current layout through montre(). It then asks through Interaction and lets a scripted answer's
 * extra words override the choice. Only on OK does it write the chosen size and orientation back
 * into the printer. montre() runs before asking because it may append the printer's own paper to
 * the combo.
 */
#include "miseenpage.h"

#include "catalogue.h"
#include "interaction.h"
#include "mdialogs.h"
#include "routines_textes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Label of a combo item: the short name, or the paper's own name for a custom size or an empty
// short name, then the size rounded to whole millimetres, e.g. A4 gives "A4 (210 x 297 mm)".
QString libelle(const QPageSize &format)
{
    const QSizeF mm = format.size(QPageSize::Millimeter);
    QString nom = format.id() == QPageSize::Custom ? format.name() : MiseEnPage::nomCourt(format.id());
    if (nom.isEmpty())
        nom = format.name();
    return QStringLiteral("%1 (%2 x %3 mm)")
        .arg(nom)
        .arg(std::lround(mm.width()))
        .arg(std::lround(mm.height()));
}
}

MiseEnPage::MiseEnPage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MiseEnPage"));
    setWindowTitle(mDialogs::TitreFormatImpression());

    m_formats = new QComboBox(this);
    m_formats->setObjectName(QStringLiteral("PopupFormat"));
    for (QPageSize::PageSizeId id : formats()) {
        const QPageSize format(id);
        // The stored QPageSize is what formatChoisi() reads back; the label is only shown. The
        // first items keep the order of formats(), so an index into formats() is also a combo
        // index.
        m_formats->addItem(libelle(format), QVariant::fromValue(format));
    }

    m_portrait = new QRadioButton(mDialogs::rbPortrait(), this);
    m_portrait->setObjectName(QStringLiteral("rbPortrait"));
    m_paysage = new QRadioButton(mDialogs::rbPaysage(), this);
    m_paysage->setObjectName(QStringLiteral("rbPaysage"));
    m_portrait->setChecked(true);
    auto *orientations = new QHBoxLayout;
    orientations->addWidget(m_portrait);
    orientations->addWidget(m_paysage);
    orientations->addStretch();

    auto *champs = new QFormLayout;
    champs->addRow(mDialogs::efFormatPapier(), m_formats);
    champs->addRow(mDialogs::efOrientation(), orientations);

    // Annuler on the left of OK, as the program's other sheets place them.
    auto *boutons = new QHBoxLayout;
    m_annuler = new QPushButton(mDialogs::bAnnuler(), this);
    m_annuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    m_ok = new QPushButton(routines::bOK(), this);
    m_ok->setObjectName(QStringLiteral("ButtonOK"));
    // Return presses OK.
    m_ok->setDefault(true);
    boutons->addStretch();
    boutons->addWidget(m_annuler);
    boutons->addWidget(m_ok);

    auto *tout = new QVBoxLayout(this);
    tout->addLayout(champs);
    tout->addSpacing(8);
    tout->addLayout(boutons);
    // The dialog takes its layout's size and cannot be resized.
    tout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_annuler, &QPushButton::clicked, this, &QDialog::reject);
}

QList<QPageSize::PageSizeId> MiseEnPage::formats()
{
    return {QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::B5, QPageSize::Letter,
            QPageSize::Legal};
}

QString MiseEnPage::nomCourt(QPageSize::PageSizeId id)
{
    switch (id) {
    case QPageSize::Letter: return QStringLiteral("US Letter");
    case QPageSize::Legal: return QStringLiteral("US Legal");
    case QPageSize::Custom: return QString();
    default: return QPageSize(id).name();
    }
}

void MiseEnPage::montre(const QPageLayout &mise)
{
    const QPageSize format = mise.pageSize();
    // Custom and invalid sizes skip the list lookup; i is -1 for them and for any standard paper
    // missing from formats().
    int i = format.isValid() && format.id() != QPageSize::Custom ? formats().indexOf(format.id()) : -1;
    if (i < 0 && format.isValid()) {
        // A paper the printer holds but this list lacks stays on offer, so
        // that OK keeps it.
        for (int r = 0; r < m_formats->count(); ++r)
            if (m_formats->itemData(r).value<QPageSize>().isEquivalentTo(format))
                i = r;
        // The search keeps the last item of equivalent size; when none matches, the paper is
        // appended with its own label, e.g. a printer set to A6 gets an extra last item.
        if (i < 0) {
            m_formats->addItem(libelle(format), QVariant::fromValue(format));
            i = m_formats->count() - 1;
        }
    }
    // An invalid size leaves i at -1, so the first paper, A4, is shown.
    m_formats->setCurrentIndex(qMax(i, 0));
    (mise.orientation() == QPageLayout::Landscape ? m_paysage : m_portrait)->setChecked(true);
}

QPageSize MiseEnPage::formatChoisi() const { return m_formats->currentData().value<QPageSize>(); }

QPageLayout::Orientation MiseEnPage::orientationChoisie() const
{
    return m_paysage->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QString MiseEnPage::demande(QPrinter *imprimante, QWidget *parent)
{
    // Without a printer nothing is shown and the answer is Annuler.
    if (!imprimante)
        return QStringLiteral("Annuler");
    MiseEnPage dialogue(parent);
    dialogue.montre(imprimante->pageLayout());
    // The question keeps its French name whatever the language shown.
    const QString question = Textes::defaut(mDialogs::TitreFormatImpression);
    // The lambda turns the dialog's result into "OK" or "Annuler"; the answer returned may carry
    // more words, read below.
    const QString reponse = Interaction::montreFeuille(&dialogue, question, [&] {
        return dialogue.result() == QDialog::Accepted ? QStringLiteral("OK") : QStringLiteral("Annuler");
    });
    QStringList mots = reponse.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Any first word other than OK, an empty answer included, leaves the printer untouched.
    if (mots.value(0) != QLatin1String("OK"))
        return QStringLiteral("Annuler");
    mots.removeFirst();
    // A scripted answer names what the person would have chosen.
    if (!mots.isEmpty()) {
        const QString dernier = mots.constLast();
        // Only the last word can name the orientation, matched case-insensitively against the
        // buttons' labels. It is removed so that the remaining words name the paper.
        if (dernier.compare(mDialogs::rbPaysage(), Qt::CaseInsensitive) == 0
            || dernier.compare(mDialogs::rbPortrait(), Qt::CaseInsensitive) == 0) {
            (dernier.compare(mDialogs::rbPaysage(), Qt::CaseInsensitive) == 0 ? dialogue.m_paysage
                                                                               : dialogue.m_portrait)
                ->setChecked(true);
            mots.removeLast();
        }
        // The remaining words are joined again so that two-word names match. For example, "OK US
        // Letter" gives "US Letter", which is nomCourt(Letter), selecting index 4. An unknown name
        // leaves the paper montre() showed.
        const QString papier = mots.join(QLatin1Char(' '));
        for (int r = 0; r < formats().size() && !papier.isEmpty(); ++r)
            if (nomCourt(formats().at(r)).compare(papier, Qt::CaseInsensitive) == 0)
                dialogue.m_formats->setCurrentIndex(r);
    }
    const QPageSize format = dialogue.formatChoisi();
    if (format.isValid())
        imprimante->setPageSize(format);
    // The orientation is always written; the size only when it is valid.
    imprimante->setPageOrientation(dialogue.orientationChoisie());
    return QStringLiteral("OK");
}
