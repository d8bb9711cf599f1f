#include "textestable.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "grandsblocs.h"

namespace {
// The first block is small (most accounts have a few hundred texts); each
// next one twice the last, up to blocks of large pages.
constexpr size_t kPremierBloc = 4096;
constexpr size_t kPlusGrandBloc = size_t(8) << 20;

bool enLatin1(QStringView t)
{
    const char16_t *u = t.utf16();
    char16_t haut = 0;
    for (qsizetype i = 0; i < t.size(); ++i)
        haut |= u[i];
    return haut < 0x100;
}
} // namespace

TextesTable::Bloc::Bloc(size_t t) : taille(t)
{
    debut = static_cast<char *>(t < GrandsBlocs::kSeuil ? ::operator new(t) : GrandsBlocs::alloue(t));
    if (!debut)
        throw std::bad_alloc();
}

TextesTable::Bloc::~Bloc()
{
    if (taille < GrandsBlocs::kSeuil)
        ::operator delete(debut);
    else
        GrandsBlocs::libere(debut, taille);
}

TextesTable::TextesTable()
{
    entrees_.push_back(Entree{});
}

TextesTable &TextesTable::operator=(const TextesTable &autre)
{
    if (this != &autre) {
        entrees_ = autre.entrees_;
        blocs_ = autre.blocs_;
        libre_ = nullptr;
        reste_ = 0;
        tailleDernier_ = 0;
        blocsFaits_ = 0;
        prevus_ = 0;
    }
    return *this;
}

TextesTable::TextesTable(TextesTable &&autre) noexcept
    : entrees_(std::move(autre.entrees_)), blocs_(std::move(autre.blocs_)),
      tailleDernier_(std::exchange(autre.tailleDernier_, 0)), blocsFaits_(std::exchange(autre.blocsFaits_, 0)),
      libre_(std::exchange(autre.libre_, nullptr)), reste_(std::exchange(autre.reste_, 0)),
      prevus_(std::exchange(autre.prevus_, 0))
{
}

TextesTable &TextesTable::operator=(TextesTable &&autre) noexcept
{
    if (this != &autre) {
        entrees_ = std::move(autre.entrees_);
        blocs_ = std::move(autre.blocs_);
        libre_ = std::exchange(autre.libre_, nullptr);
        reste_ = std::exchange(autre.reste_, 0);
        tailleDernier_ = std::exchange(autre.tailleDernier_, 0);
        blocsFaits_ = std::exchange(autre.blocsFaits_, 0);
        prevus_ = std::exchange(autre.prevus_, 0);
    }
    return *this;
}

QString TextesTable::texte(size_t ref) const
{
    const Entree &e = entrees_[ref];
    if (e.latin1)
        return QString::fromLatin1(static_cast<const char *>(e.donnees), qsizetype(e.taille));
    return QString(reinterpret_cast<const QChar *>(e.donnees), qsizetype(e.taille));
}

void TextesTable::copie(size_t ref, QString &dans) const
{
    const Entree &e = entrees_[ref];
    if (e.latin1)
        dans = QLatin1StringView(static_cast<const char *>(e.donnees), qsizetype(e.taille));
    else
        dans.setUnicode(reinterpret_cast<const QChar *>(e.donnees), qsizetype(e.taille));
}

bool TextesTable::egal(size_t ref, QStringView t) const
{
    const Entree &e = entrees_[ref];
    if (qsizetype(e.taille) != t.size())
        return false;
    if (!e.latin1)
        return std::memcmp(e.donnees, t.utf16(), size_t(e.taille) * 2) == 0;
    const auto *o = static_cast<const uchar *>(e.donnees);
    const char16_t *u = t.utf16();
    for (quint32 i = 0; i < e.taille; ++i)
        if (o[i] != u[i])
            return false;
    return true;
}

bool TextesTable::memes(const TextesTable &a, size_t ra, const TextesTable &b, size_t rb)
{
    const Entree &x = a.entrees_[ra];
    const Entree &y = b.entrees_[rb];
    if (x.donnees == y.donnees && x.taille == y.taille && x.latin1 == y.latin1)
        return true;
    return a.vue(ra) == b.vue(rb);
}

char *TextesTable::place(size_t octets, size_t alignement)
{
    const size_t decalage = reinterpret_cast<quintptr>(libre_) & (alignement - 1);
    const size_t saut = decalage ? alignement - decalage : 0;
    if (!libre_ || reste_ < saut + octets) {
        size_t t = std::clamp(tailleDernier_ * 2, kPremierBloc, kPlusGrandBloc);
        // Past a few small blocks, the texts are many (every libellé its
        // own): the room foreseen comes in one block.
        if (blocsFaits_ >= 4) {
            t = std::max(t, prevus_);
            prevus_ = 0;
        }
        t = std::max(t, octets);
        auto b = std::make_shared<const Bloc>(t);
        libre_ = b->debut;
        reste_ = b->taille;
        tailleDernier_ = t;
        ++blocsFaits_;
        blocs_.push_back(std::move(b));
        char *p = libre_;
        libre_ += octets;
        reste_ -= octets;
        return p;
    }
    char *p = libre_ + saut;
    libre_ = p + octets;
    reste_ -= saut + octets;
    return p;
}

quint32 TextesTable::ajoute(QStringView t)
{
    if (t.isEmpty())
        return ajouteEntree(Entree{});
    Entree e;
    e.taille = quint32(t.size());
    if (enLatin1(t)) {
        char *d = place(size_t(t.size()), 1);
        const char16_t *u = t.utf16();
        for (qsizetype i = 0; i < t.size(); ++i)
            d[i] = char(u[i]);
        e.donnees = d;
        e.latin1 = 1;
    } else {
        char *d = place(size_t(t.size()) * 2, 2);
        std::memcpy(d, t.utf16(), size_t(t.size()) * 2);
        e.donnees = d;
        e.latin1 = 0;
    }
    return ajouteEntree(e);
}

quint32 TextesTable::ajoute(QLatin1StringView t)
{
    if (t.isEmpty())
        return ajouteEntree(Entree{});
    char *d = place(size_t(t.size()), 1);
    std::memcpy(d, t.data(), size_t(t.size()));
    return ajouteEntree(Entree{d, quint32(t.size()), 1});
}

void TextesTable::insere(size_t ref, QStringView t)
{
    ajoute(t);
    std::rotate(entrees_.begin() + qsizetype(ref), entrees_.end() - 1, entrees_.end());
}

void TextesTable::rattache(const char *debut, size_t taille, std::shared_ptr<const void> proprietaire)
{
    const auto dedans = [debut, taille](const Entree &e) {
        const auto *p = static_cast<const char *>(e.donnees);
        return p && std::greater_equal<>()(p, debut) && std::less<>()(p, debut + taille);
    };
    size_t octets = 0;
    for (const Entree &e : entrees_)
        if (dedans(e))
            octets += e.taille;
    if (octets == 0)
        return;
    // Kept whole only where the texts are most of the bytes: a file whose
    // libellés repeat is not held for a few of them.
    if (proprietaire && octets >= taille / 2) {
        blocs_.insert(blocs_.empty() ? blocs_.end() : blocs_.end() - 1, std::move(proprietaire));
        return;
    }
    prevus_ = octets;
    blocsFaits_ = std::max<size_t>(blocsFaits_, 4);
    for (Entree &e : entrees_) {
        if (!dedans(e))
            continue;
        char *d = place(e.taille, 1);
        std::memcpy(d, e.donnees, e.taille);
        e.donnees = d;
    }
}

void TextesTable::prendsBlocs(const TextesTable &autre)
{
    // Our own free room stays ours: the other blocks go before the last.
    blocs_.insert(blocs_.empty() ? blocs_.end() : blocs_.end() - 1, autre.blocs_.begin(), autre.blocs_.end());
}
