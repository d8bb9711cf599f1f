#pragma once
// The controls of the preferences window that Qt has no ready equivalent for:
// a tab panel whose pages sit at known places in the window, the editable
// lists, the colour squares and the colour picker behind the squares.
#include "textecellule.h"
#include <QTreeWidget>
#include <QWidget>

class QStackedWidget;
class QTabBar;

// A tab bar over a framed stack of pages. Pages are placed by the window in
// its own coordinates through origine(). changePage is raised only by a change
// of page made after building (user or code), never by building itself.
class PanneauOnglets : public QWidget
{
    Q_OBJECT
public:
    PanneauOnglets(const QStringList &titres, QWidget *parent);

    int nbPages() const;
    QWidget *page(int i) const;
    int currentIndex() const;
    void setCurrentIndex(int i);
    QTabBar *barre() const { return m_barre; }
    // Top-left corner of the pages in the coordinates of the panel's parent.
    QPoint origine() const;
    // Height of the panel; the pages follow.
    void setHauteur(int h);

signals:
    void changePage(int index);

private:
    QTabBar *m_barre;
    QStackedWidget *m_pile;
};

// A list box of text cells with a heading row: several rows may be selected,
// rows are reordered by dragging (never dropped into one another), columns
// keep their widths, nothing sorts.
class ListePreferences : public QTreeWidget
{
    Q_OBJECT
public:
    ListePreferences(const QStringList &entetes, const QList<int> &largeurs, QWidget *parent);

    int nbLignes() const { return topLevelItemCount(); }
    QString cellule(int row, int col) const;
    void setCellule(int row, int col, const QString &texte);
    void ajouteLigne(const QStringList &cellules);
    QStringList ligne(int row) const;
    QStringList colonne0() const;
    QList<int> lignesSelectionnees() const; // ascending
    void selectionneLignes(const QList<int> &rows);
    // No row selected, and none current either: the current row's frame
    // would still point at the row just left.
    void deselectionne();
    // Replaces every row (no row selected afterwards).
    void remplace(const QList<QStringList> &lignes);

protected:
    void focusInEvent(QFocusEvent *e) override;
};

// A rectangle filled with a colour, one black point of border; a press of the
// mouse button in it raises appuye.
class RectangleCouleur : public QWidget
{
    Q_OBJECT
public:
    explicit RectangleCouleur(QWidget *parent);
    quint32 couleur() const { return m_couleur; }
    void setCouleur(quint32 rgb);

signals:
    void appuye();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    quint32 m_couleur = 0xFFFFFF;
};

// The colour picker: starts from `couleur`; when the user confirms a colour
// it replaces `couleur` and the result is true. A scripted answer
// (Interaction::pousseReponse) stands for the user: "#rrggbb" confirms that
// colour, anything else cancels.
bool ChoisitCouleur(quint32 &couleur, const QString &invite, QWidget *parent);
