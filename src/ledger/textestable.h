#pragma once
// The distinct texts of an operation table. An account whose every libellé
// differs (a bank giving each card payment its own reference) holds as
// many texts as operations: one string each would cost an allocation and
// its header a text, and fresh heap pages a few at a time. Here the
// characters lie one after the other in large blocks, one byte a character
// for the texts that fit in Latin-1 (nearly every libellé), two for the
// others; a text is an entry pointing into a block.
//
// Blocks are never written again where a text lies and never move: a copy
// of the store (the order of the texts made on another thread) shares them
// and stays valid whatever the table then adds.
#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

#include "grandsblocs.h"

namespace FichierCompte {
class Lecture;
}

// The right to leave texts where they lie in a file's bytes
// (TextesTable::ajouteExterne, TableOperations::refDansOctets). Those bytes
// must outlive the store, or be handed to it by rattache() before anything
// else reads the texts: the account file's reader sees to both, and it
// alone can make one.
class OctetsDeFichier
{
    friend class FichierCompte::Lecture;
    OctetsDeFichier() = default;
};

class TextesTable
{
public:
    // Where a text lies: `donnees` is Latin-1 bytes or UTF-16 units.
    struct Entree {
        const void *donnees = nullptr;
        quint32 taille = 0;
        quint32 latin1 = 1;
    };

    TextesTable(); // text 0 is the empty text
    // A copy shares the blocks but not the free end of the last one: each
    // store writes its new texts where no other writes.
    TextesTable(const TextesTable &autre) : entrees_(autre.entrees_), blocs_(autre.blocs_) {}
    TextesTable &operator=(const TextesTable &autre)
    {
        entrees_ = autre.entrees_;
        blocs_ = autre.blocs_;
        ecriture_ = {};
        return *this;
    }
    TextesTable(TextesTable &&autre) noexcept
        : entrees_(std::move(autre.entrees_)), blocs_(std::move(autre.blocs_)),
          ecriture_(std::exchange(autre.ecriture_, {}))
    {
    }
    TextesTable &operator=(TextesTable &&autre) noexcept
    {
        entrees_ = std::move(autre.entrees_);
        blocs_ = std::move(autre.blocs_);
        ecriture_ = std::exchange(autre.ecriture_, {});
        return *this;
    }

    size_t size() const { return entrees_.size(); }
    // A text of its own, for whoever keeps it.
    QString operator[](size_t ref) const { return texte(ref); }
    QString texte(size_t ref) const;
    // The characters without a copy, valid as long as this store or a copy.
    QAnyStringView vue(size_t ref) const
    {
        const Entree &e = entrees_[ref];
        if (e.latin1)
            return QLatin1StringView(static_cast<const char *>(e.donnees), qsizetype(e.taille));
        return QStringView(static_cast<const char16_t *>(e.donnees), qsizetype(e.taille));
    }
    qsizetype taille(size_t ref) const { return qsizetype(entrees_[ref].taille); }
    const Entree &entree(size_t ref) const { return entrees_[ref]; }
    // Whether text `ref` is `t`.
    bool egal(size_t ref, QStringView t) const;
    // Whether two stores' texts are the same (quick when they share it).
    static bool memes(const TextesTable &a, size_t ra, const TextesTable &b, size_t rb);
    // The text put in a string that is reused from call to call (a sort key
    // made for every text needs no allocation for each).
    void copie(size_t ref, QString &dans) const;

    // A new text at the end; returns its reference.
    quint32 ajoute(QStringView t);
    quint32 ajoute(QLatin1StringView t);
    // The same text put at `ref`, the texts from there on one further.
    void insere(size_t ref, QStringView t);
    // At most about how many bytes of texts will be added (a reader knows
    // its share of the file): once they prove many, one block takes them.
    void prevois(size_t octets) { ecriture_.prevus = octets; }
    // A Latin-1 text left where it lies, in bytes that outlive this store
    // or are handed to it by rattache() before anything else reads them
    // (a file's bytes, while it is read).
    quint32 ajouteExterne(OctetsDeFichier, QLatin1StringView t)
    {
        return ajouteEntree(Entree{t.isEmpty() ? nullptr : t.data(), quint32(t.size()), 1});
    }
    // The texts lying in the bytes [debut, debut + taille): when they are
    // most of them and `proprietaire` keeps those bytes, the store keeps
    // it; otherwise they are copied into the store's blocks.
    void rattache(const char *debut, size_t taille, std::shared_ptr<const void> proprietaire);
    // A text already in a block this store holds (see prendsBlocs).
    quint32 ajouteEntree(const Entree &e)
    {
        entrees_.push_back(e);
        return quint32(entrees_.size() - 1);
    }
    // Shares another store's blocks: the texts of `autre` stay where they
    // are, and its entries may be added here with ajouteEntree.
    void prendsBlocs(const TextesTable &autre);
    void reserve(size_t n) { entrees_.reserve(n); }

private:
    char *place(size_t octets, size_t alignement);

    // Large pages for an account of a million texts: copying its entries
    // (the order made on other threads takes a copy) then costs a few page
    // faults, not thousands.
    std::vector<Entree, AllocateurGrandsBlocs<Entree>> entrees_;
    std::vector<std::shared_ptr<const void>> blocs_;
    // Where this store writes its next text: the free end of its last
    // block, ours alone (a copy shares no room to write: it starts a block
    // of its own).
    struct Ecriture {
        char *libre = nullptr;
        size_t reste = 0;
        size_t tailleDernier = 0; // the size of the last block made here
        size_t blocsFaits = 0;
        size_t prevus = 0;        // see prevois()
    } ecriture_;
};
