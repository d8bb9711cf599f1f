/*
 * Builds and edits the libellé index over a shared TextesTable. Before an insert the table is
 * copied if another index still shares it, and every insert gives the index a fresh identity. The
 * list model either shows a whole new index with a reset, or shows an index that differs by one
 * added row as a single row insertion.
 */
#include "indexlibelles.h"

#include <atomic>
#include <memory>

IndexLibelles::IndexLibelles()
{
    // Every empty index shares one store.
    static const std::shared_ptr<TextesTable> vide = std::make_shared<TextesTable>();
    textes_ = vide;
}

IndexLibelles::IndexLibelles(const TextesTable &textes, const std::vector<quint32> &refs)
    : textes_(std::make_shared<TextesTable>())
{
    textes_->prendsBlocs(textes);
    // The extra slot is the store's text 0, which no row shows.
    textes_->reserve(refs.size() + 1);
    for (quint32 r : refs)
        textes_->ajouteEntree(textes.entree(r));
}

quint64 IndexLibelles::nouvelleIdentite()
{
    // Shared by every thread; the first identity handed out is 1.
    static std::atomic<quint64> derniere{0};
    return ++derniere;
}

IndexLibelles IndexLibelles::depuis(const QStringList &libelles)
{
    IndexLibelles i;
    i.textes_ = std::make_shared<TextesTable>();
    for (const QString &l : libelles)
        i.textes_->ajoute(l);
    return i;
}

QStringList IndexLibelles::liste() const
{
    QStringList l;
    l.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        l.append(at(i));
    return l;
}

void IndexLibelles::insere(qsizetype rang, const QString &libelle)
{
    // Another index sharing the texts keeps them as they are.
    if (textes_.use_count() > 1)
        textes_ = std::make_shared<TextesTable>(*textes_);
    // Row `rang` lives in store slot rang + 1, past the empty text 0.
    textes_->insere(size_t(rang) + 1, libelle);
    // A view still holding the old identity now fails montreDeja and must refresh.
    identite_ = nouvelleIdentite();
}

QVariant ModeleIndexLibelles::data(const QModelIndex &i, int role) const
{
    if (!i.isValid() || i.row() >= index_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    index_.copie(i.row(), texte_);
    return texte_;
}

void ModeleIndexLibelles::montre(const IndexLibelles &index)
{
    beginResetModel();
    index_ = index;
    endResetModel();
}

void ModeleIndexLibelles::montreAjout(const IndexLibelles &index, int rang)
{
    // Only one row is announced, so `index` must differ from the shown one by that row alone.
    beginInsertRows({}, rang, rang);
    index_ = index;
    endInsertRows();
}
