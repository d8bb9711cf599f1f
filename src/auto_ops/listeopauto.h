#pragma once
// What the two automatic-operation list windows share: their own copy of the
// rows (a model the user may reorder by dragging a row), the look of their
// list, and the small lookups of the entry forms.
#include <QPointer>
#include "textecellule.h"

#include "modeles.h"

class QComboBox;
class QTableView;

// The rows shown by a list window. A row dragged within the list is moved
// (never copied, never dropped outside); the window is told through
// ligneDeplacee so that it can copy the new order back into the account.
class ModeleListeOpAuto : public ModeleOpAuto
{
    Q_OBJECT
public:
    ModeleListeOpAuto(int nbColonnes, QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // Moves row `de` so that it stands before the row that was at `avant`
    // (nbLignes(): at the end). Returns the row's new index, or -1 when
    // nothing moved.
    int deplaceLigne(int de, int avant);

signals:
    void ligneDeplacee(int de, int vers);
};

namespace OpsAutoOutils {
// Sets up a list window's table: single row selection, drag within the list,
// no grid, headings from a tab-joined text, "Courrier" 12, amounts in
// columns 5 and 6 aligned on their decimals, column widths kept to the text
// ("3%,10%,9%,1*,...") as the list is resized.
void prepareListe(QTableView *vue, const QString &entetes, const QString &largeurs);
// Row of the popup whose text equals s ignoring case; -1 when none.
int ligneDuTexte(const QComboBox *menu, const QString &s);
}
