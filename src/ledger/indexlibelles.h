#pragma once
// The libellés of an account, each once, in the locale's order (letter case
// ignored): what the entry window offers as the user types. An account
// whose every libellé differs has as many as operations, so the index holds
// no string of its own for them: it shares the texts of the table it was
// made from (see TextesTable), an entry of sixteen bytes each. Copies of
// an index share those entries until one of them changes (the list a view
// shows is a copy of the account's index).
#include <QAbstractListModel>
#include <QStringList>

#include <memory>
#include <vector>

#include "textestable.h"

class IndexLibelles
{
public:
    IndexLibelles();
    // The texts `refs` of `textes`, in the index's order.
    IndexLibelles(const TextesTable &textes, const std::vector<quint32> &refs);
    // An index of these texts as they are (callers give them in order).
    static IndexLibelles depuis(const QStringList &libelles);

    // Row i is text i + 1 of the store (its text 0 is the empty one).
    qsizetype size() const { return qsizetype(textes_->size()) - 1; }
    bool isEmpty() const { return size() == 0; }
    QString at(qsizetype i) const { return textes_->texte(size_t(i) + 1); }
    QAnyStringView vue(qsizetype i) const { return textes_->vue(size_t(i) + 1); }
    void copie(qsizetype i, QString &dans) const { textes_->copie(size_t(i) + 1, dans); }
    // Every libellé as a string (a copy of each).
    QStringList liste() const;
    // A new libellé at row `rang`.
    void insere(qsizetype rang, const QString &libelle);
    // Every change makes a new index: two indexes with the same identity
    // hold the same libellés (a view compares it with what it shows).
    quint64 identite() const { return identite_; }

private:
    static quint64 nouvelleIdentite();
    // Never changed while another index shares it.
    std::shared_ptr<TextesTable> textes_;
    quint64 identite_ = nouvelleIdentite();
};

// The index as a list model for the entry window's field of libellés: rows
// are made as the view asks for them.
class ModeleIndexLibelles : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ModeleIndexLibelles(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(index_.size());
    }
    QVariant data(const QModelIndex &i, int role = Qt::DisplayRole) const override;
    void montre(const IndexLibelles &index);
    // `index` is what is shown with one libellé more, at row `rang`.
    void montreAjout(const IndexLibelles &index, int rang);
    bool montreDeja(const IndexLibelles &index) const { return index.identite() == index_.identite(); }
    const IndexLibelles &indexMontre() const { return index_; }

private:
    IndexLibelles index_;
    // The last row's text: a completion reads every row in turn, each
    // string let go before the next is asked for, so one string serves them
    // all (one still held elsewhere is left to its holder).
    mutable QString texte_;
};
