#include "impression.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QDialogButtonBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPolygon>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>

#include "erreurs.h"
#include "erreurwindow.h"
#include "horloge.h"
#include "interaction.h"
#include "mdialogs.h"
#include "miseenpage.h"
#include "reglages.h"
#include "routines_textes.h"
#include "texteaffiche.h"

namespace Impression {

int EnPoints(double x)
{
    if (!(x > double(INT_MIN) && x < double(INT_MAX)))
        return x > 0 ? INT_MAX : INT_MIN;
    return int(std::floor(x));
}

namespace {
// The leading decimal number of a width field ("10%" -> 10, "1*" -> 1).
double valeurChamp(const QString &s)
{
    int i = 0;
    const int n = int(s.size());
    while (i < n && s.at(i) == QLatin1Char(' '))
        ++i;
    int fin = i;
    if (fin < n && (s.at(fin) == QLatin1Char('-') || s.at(fin) == QLatin1Char('+')))
        ++fin;
    while (fin < n && (s.at(fin).isDigit() || s.at(fin) == QLatin1Char('.')))
        ++fin;
    bool ok = false;
    const double v = s.mid(i, fin - i).toDouble(&ok);
    return ok ? v : 0.0;
}

int canal(quint32 rgb, int decalage) { return int((rgb >> decalage) & 0xFF); }

QColor enCouleur(quint32 rgb) { return QColor(canal(rgb, 16), canal(rgb, 8), canal(rgb, 0)); }
} // namespace

QList<int> LargeursColonnes(const QString &texteLargeurs, int nbColonnes, int largeurPage)
{
    const QStringList champs = texteLargeurs.split(QLatin1Char(','));
    QList<int> largeurs(qMax(0, nbColonnes), 0);
    qint64 somme = 0;
    for (int c = 0; c < largeurs.size(); ++c) {
        const QString champ = champs.value(c).trimmed();
        int w = 0;
        if (champ.endsWith(QLatin1Char('%')))
            w = EnPoints(valeurChamp(champ.chopped(1)) / 100.0 * largeurPage);
        else if (champ.endsWith(QLatin1Char('*')))
            w = 0;
        else
            w = EnPoints(valeurChamp(champ));
        largeurs[c] = w;
        somme += w;
    }
    const int reste = int(std::clamp<qint64>(largeurPage - somme - 25, INT_MIN / 4, INT_MAX / 4));
    for (int &w : largeurs)
        if (w == 0)
            w = reste;
    return largeurs;
}

quint32 Melange(quint32 fond, quint32 couleur)
{
    quint32 r = 0;
    for (int decalage : {16, 8, 0}) {
        const int v = std::clamp(canal(fond, decalage) + canal(couleur, decalage) - 255, 0, 255);
        r |= quint32(v) << decalage;
    }
    return r;
}

quint32 CouleurLigne(int rang, bool debit, bool credit, bool pointee)
{
    if (gNePasImprimerCouleurs)
        return kBlanc;
    quint32 fond = kBlanc;
    if (debit && !credit)
        fond = gCouleurDebit & 0xFFFFFF;
    else if (credit && !debit)
        fond = gCouleurCredit & 0xFFFFFF;
    if (rang % 2 == 0)
        fond = Melange(fond, gCouleurPaires);
    if (pointee)
        fond = Melange(fond, gCouleurPointees);
    return fond;
}

// ---- Surface -------------------------------------------------------------------------

// ---- Progress window -------------------------------------------------------------------

namespace {
int delaiProgression = 500;

class CopieSauvee : public CopieFichier
{
public:
    explicit CopieSauvee(const QString &chemin) : fichier_(chemin) {}
    bool ouvre() { return fichier_.open(QIODevice::WriteOnly); }
    QIODevice *appareil() override { return &fichier_; }
    bool metEnPlace() override { return fichier_.commit(); }

private:
    QSaveFile fichier_;
};

FabriqueCopie &fabriqueCopie()
{
    static FabriqueCopie fabrique = [](const QString &chemin, QString *) -> std::unique_ptr<CopieFichier> {
        auto copie = std::make_unique<CopieSauvee>(chemin);
        if (!copie->ouvre())
            return nullptr;
        return copie;
    };
    return fabrique;
}
} // namespace

void setFabriqueCopie(FabriqueCopie fabrique)
{
    if (fabrique)
        fabriqueCopie() = std::move(fabrique);
}

void setDelaiProgression(int ms) { delaiProgression = ms; }

// Shown once the job has lasted a while; between pages it lets the windows
// repaint. It holds the whole application so that nothing the job reads
// changes meanwhile.
class Surface::Progression
{
public:
    explicit Progression(const QString &titre) : titre_(titre) { debut_.start(); }
    ~Progression() { delete fenetre_.data(); }

    // False when the user asked to stop.
    bool avance(int faites, int aFaire)
    {
        if (!fenetre_) {
            if (debut_.elapsed() < delaiProgression)
                return true;
            auto *f = new QProgressDialog;
            f->setObjectName(QStringLiteral("Progression"));
            f->setWindowTitle(titre_);
            f->setCancelButtonText(mDialogs::bAnnuler());
            f->setWindowModality(Qt::ApplicationModal);
            f->setAutoClose(false);
            f->setAutoReset(false);
            f->setMinimumDuration(0);
            f->setMinimumWidth(320);
            // The label says the pages; a bare bar beside it says the rest.
            auto *barre = new QProgressBar(f);
            barre->setTextVisible(false);
            f->setBar(barre);
            fenetre_ = f;
        }
        // A test steers the window with a scripted "Annuler"; answers meant
        // for later questions stay queued.
        if (Interaction::reponseSuivante() == QLatin1String("Annuler")) {
            Interaction::prendReponsePour(QStringLiteral("Progression"));
            return false;
        }
        // Brought up to date and repainted twenty times a second, not at
        // every page: a page takes a few milliseconds, a repaint about one.
        if (fenetre_->isVisible() && depuis_.isValid() && depuis_.elapsed() < 50)
            return !fenetre_->wasCanceled();
        depuis_.start();
        aFaire = qMax(aFaire, faites);
        fenetre_->setMaximum(qMax(1, aFaire));
        fenetre_->setValue(faites);
        fenetre_->setLabelText(routines::PagesImprimees().arg(faites).arg(aFaire));
        if (!fenetre_->isVisible())
            fenetre_->show();
        QCoreApplication::processEvents();
        return fenetre_ && !fenetre_->wasCanceled();
    }

private:
    QString titre_;
    QElapsedTimer debut_;
    QElapsedTimer depuis_; // the last update of the window
    QPointer<QProgressDialog> fenetre_;
};

Surface::Surface(QPagedPaintDevice *appareil)
    : appareil_(appareil), dessin_(appareil), peintre_(new QPainter)
{
    pages_ = appareil_->pageRanges();
    // A PDF file is written beside its name and takes it only when whole
    // (termine): a failed job must not destroy an earlier file of that name.
    auto *imprimante = dynamic_cast<QPrinter *>(appareil_);
    gris_ = imprimante && imprimante->colorMode() == QPrinter::GrayScale;
    if (imprimante && imprimante->outputFormat() == QPrinter::PdfFormat) {
        const QString nom = imprimante->outputFileName();
        if (nom.isEmpty())
            return;
        nomFichier_ = nom;
        fichier_ = fabriqueCopie()(nom, &refus_);
        if (!fichier_)
            return;
        pdf_ = std::make_unique<QPdfWriter>(fichier_->appareil());
        pdf_->setResolution(imprimante->resolution());
        pdf_->setPageLayout(imprimante->pageLayout());
        pdf_->setPageRanges(imprimante->pageRanges());
        pdf_->setTitle(imprimante->docName());
        pdf_->setCreator(imprimante->creator());
        dessin_ = pdf_.get();
    }
    const QRect zone = dessin_->pageLayout().paintRectPoints();
    largeur_ = zone.width();
    hauteur_ = zone.height();
    echelleX_ = dessin_->logicalDpiX() / 72.0;
    echelleY_ = dessin_->logicalDpiY() / 72.0;
    if (!peintre_->begin(dessin_))
        return;
    peintre_->setRenderHint(QPainter::Antialiasing, true);
    peintre_->setBrush(Qt::NoBrush);
    // "Courrier" is what the reports ask for; Linux knows it as Courier (or
    // its metric twin), and any typewriter face will do after that.
    police_.setFamilies({QStringLiteral("Courrier"), QStringLiteral("Courier"),
                         QStringLiteral("Nimbus Mono PS"), QStringLiteral("Liberation Mono"),
                         QStringLiteral("DejaVu Sans Mono")});
    police_.setStyleHint(QFont::TypeWriter);
    police_.setPointSize(9);
    police_.setBold(false);
    police_.setItalic(false);
    police_.setUnderline(false);
    appliquePolice();
    hauteurTexte_ = qMax(1, int(std::ceil(QFontMetricsF(police_, dessin_).lineSpacing() / echelleY_ - 0.01)));
    setCouleur(kNoir);
    setPlume(1);
    feuilleCommencee_ = enPlage();
}

Surface::~Surface()
{
    termine();
    delete peintre_;
}

bool Surface::estActive() const { return peintre_->isActive(); }

bool Surface::termine()
{
    if (termine_)
        return reussi_;
    termine_ = true;
    progression_.reset();
    bool ok = peintre_->isActive() && !annule_;
    if (peintre_->isActive()) {
        auto *imprimante = dynamic_cast<QPrinter *>(appareil_);
        if (annule_ && imprimante && !pdf_)
            imprimante->abort();
        ok = peintre_->end() && ok;
    }
    if (fichier_) {
        pdf_.reset();
        // The file may have become an open account's while the job ran (a
        // window opened it meanwhile): the guard is asked again just before
        // the copy takes the name.
        if (ok) {
            refus_ = refusDeSortie(nomFichier_);
            ok = refus_.isEmpty();
        }
        // Every byte is in the copy: it takes the name now; dropped
        // unfinished, it goes.
        if (ok && !fichier_->metEnPlace()) {
            ok = false;
            refus_ = fichier_->refus();
        }
        fichier_.reset();
    }
    reussi_ = ok;
    return ok;
}

void Surface::annule() { annule_ = true; }

bool Surface::arrete() const { return annule_ || page > LastPage(); }

void Surface::suitProgression(const QString &titre) { progression_ = std::make_unique<Progression>(titre); }

void Surface::setPagesAFaire(int pages) { pagesAFaire_ = pages; }

void Surface::suitLaPage()
{
    if (!progression_ || annule_)
        return;
    // Pages done and to do count the chosen pages only.
    const int premiere = FirstPage();
    const int derniere = qMin(LastPage(), qMax(pagesAFaire_, page));
    const int faites = std::clamp(page - premiere, 0, qMax(0, derniere - premiere + 1));
    if (!progression_->avance(faites, derniere - premiere + 1))
        annule();
}

int Surface::FirstPage() const { return pages_.isEmpty() ? 1 : pages_.firstPage(); }
int Surface::LastPage() const { return pages_.isEmpty() ? INT_MAX : pages_.lastPage(); }

bool Surface::enPlage() const
{
    if (annule_)
        return false;
    if (pages_.isEmpty())
        return page >= 1;
    return pages_.contains(page);
}

void Surface::appliquePolice()
{
    const int i = police_.bold() ? 1 : 0;
    auto &mesure = mesures_[i];
    if (!mesure) {
        mesure = std::make_unique<QFontMetricsF>(police_, dessin_);
        avances_[i].assign(kAvancesConnues, -1.0);
        chasseFixe_ = QFontInfo(police_).fixedPitch();
    }
    if (peintre_->isActive())
        peintre_->setFont(police_);
}

void Surface::setGras(bool gras)
{
    if (police_.bold() == gras)
        return;
    police_.setBold(gras);
    appliquePolice();
}

double Surface::largeurTexte(const QString &texte) const
{
    const int i = police_.bold() ? 1 : 0;
    const auto &mesure = mesures_[i];
    if (!mesure)
        return QFontMetricsF(police_, dessin_).horizontalAdvance(texte) / echelleX_;
    // In the fixed-width face a text is as wide as its characters side by
    // side: each character is measured once, not each text.
    if (chasseFixe_) {
        std::vector<double> &avances = avances_[i];
        double w = 0;
        for (QChar c : texte) {
            const char16_t u = c.unicode();
            if (u >= kAvancesConnues || c.isMark()) {
                w = -1;
                break;
            }
            double &a = avances[u];
            if (a < 0)
                a = mesure->horizontalAdvance(c);
            w += a;
        }
        if (w >= 0)
            return w / echelleX_;
    }
    return mesure->horizontalAdvance(texte) / echelleX_;
}

double Surface::largeurMax(const std::function<QString(qint64)> &texte, qint64 nb) const
{
    const auto &mesure = mesures_[police_.bold() ? 1 : 0];
    const QFontMetricsF m = mesure ? *mesure : QFontMetricsF(police_, dessin_);
    // In a fixed-width face the widest text is among the longest ones, and
    // a character takes the same room wherever it stands: each distinct
    // character is measured once.
    const bool fixe = QFontInfo(police_).fixedPitch();
    QHash<char16_t, double> avances;
    QSet<QString> vus; // a column repeats its texts: each is measured once
    double max = 0;
    for (qint64 i = 0; i < nb; ++i) {
        const QString t = texte(i);
        if (vus.contains(t))
            continue;
        vus.insert(t);
        double w = 0;
        bool parCaractere = fixe;
        if (parCaractere)
            for (QChar c : t) {
                if (c.isSurrogate() || c.isMark()) {
                    parCaractere = false;
                    break;
                }
                auto it = avances.find(c.unicode());
                if (it == avances.end())
                    it = avances.insert(c.unicode(), m.horizontalAdvance(c));
                w += it.value();
            }
        if (!parCaractere)
            w = m.horizontalAdvance(t);
        max = qMax(max, w);
    }
    return max / echelleX_;
}

namespace {
const QString kMeneurs = QStringLiteral(" .-_");
} // namespace

QString Surface::texteDansLaPlace(const QString &texte, double largeur, bool meneurs) const
{
    if (texte.isEmpty() || largeurTexte(texte) <= largeur)
        return texte;
    // A leader row loses the leaders that run past. Only the rows the
    // program fills with leaders are leader rows: a libellé "Courses...."
    // is the user's text, kept as any other.
    QString t = texte;
    if (meneurs) {
        while (!t.isEmpty() && kMeneurs.contains(t.back()) && largeurTexte(t) > largeur)
            t.chop(1);
        if (largeurTexte(t) <= largeur)
            return t;
    }
    // The longest run of whole characters that fits (a base character keeps
    // its marks, a surrogate pair stays a pair).
    const auto entier = [&t](qsizetype n) {
        while (n > 0 && n < t.size() && (t.at(n).isLowSurrogate() || t.at(n).isMark()))
            --n;
        return n;
    };
    qsizetype bas = 0, haut = t.size();
    while (bas < haut) {
        const qsizetype milieu = (bas + haut + 1) / 2;
        if (largeurTexte(t.left(entier(milieu))) <= largeur)
            bas = milieu;
        else
            haut = milieu - 1;
    }
    return t.left(entier(bas));
}

QString Surface::texteAjuste(const QString &texte, double largeur, bool meneurs) const
{
    return TexteAjuste(QFontMetricsF(police_, dessin_), texte, qMax(0.0, largeur) * echelleX_, meneurs);
}

void Surface::setCouleur(quint32 rgb) { couleur_ = rgb & 0xFFFFFF; }

QColor Surface::couleurPeinte(quint32 rgb) const
{
    if (!gris_)
        return enCouleur(rgb);
    const int g = qGray(canal(rgb, 16), canal(rgb, 8), canal(rgb, 0));
    return QColor(g, g, g);
}

// The pen follows the colour and width lazily: a pen is made only when a
// line or a text is drawn in another colour or width than the last one.
void Surface::assurePlume()
{
    if (couleurPlume_ == couleur_ && plumePeintre_ == plume_)
        return;
    couleurPlume_ = couleur_;
    plumePeintre_ = plume_;
    QPen stylo(couleurPeinte(couleur_));
    stylo.setWidthF(versAppareilX(plume_));
    stylo.setCapStyle(Qt::SquareCap);
    peintre_->setPen(stylo);
}

void Surface::setPlume(int points) { plume_ = qMax(0, points); }

void Surface::texte(int x, int baseline, const QString &t)
{
    if (!enPlage() || !peintre_->isActive() || t.isEmpty())
        return;
    assurePlume();
    peintre_->drawText(QPointF(versAppareilX(x), versAppareilY(baseline)), t);
}

void Surface::trait(int x1, int y1, int x2, int y2)
{
    if (!enPlage() || !peintre_->isActive())
        return;
    assurePlume();
    peintre_->drawLine(QPointF(versAppareilX(x1), versAppareilY(y1)),
                       QPointF(versAppareilX(x2), versAppareilY(y2)));
}

void Surface::rectanglePlein(int x, int y, int largeur, int hauteur)
{
    if (!enPlage() || !peintre_->isActive())
        return;
    peintre_->fillRect(QRectF(versAppareilX(x), versAppareilY(y), versAppareilX(largeur),
                              versAppareilY(hauteur)),
                       couleurPeinte(couleur_));
}

void Surface::polygone(const QPolygon &sommets, bool plein)
{
    if (!enPlage() || !peintre_->isActive())
        return;
    QPolygonF p;
    p.reserve(sommets.size());
    for (const QPoint &s : sommets)
        p << QPointF(versAppareilX(s.x()), versAppareilY(s.y()));
    assurePlume();
    peintre_->save();
    if (plein) {
        peintre_->setPen(Qt::NoPen);
        peintre_->setBrush(couleurPeinte(couleur_));
    }
    peintre_->drawPolygon(p);
    peintre_->restore();
    // restore() gave the pen back as it was: nothing to redo.
}

QPainter *Surface::peintre()
{
    // The caller may change the pen: it is set afresh at the next colour.
    couleurPlume_ = 0xFFFFFFFF;
    return peintre_;
}

void Surface::pageSuivante()
{
    ++page;
    ligne = 1;
    suitLaPage();
    if (!enPlage())
        return;
    if (feuilleCommencee_ && peintre_->isActive())
        dessin_->newPage();
    feuilleCommencee_ = true;
}

// ---- Shared pieces ------------------------------------------------------------------

void EntetePage(Surface &g, const QString &titre)
{
    const int y = g.TH();
    const QDate jour = Horloge::aujourdhui();
    const double w = g.largeurTexte(titre);
    g.setGras(true);
    g.texte(EnPoints((g.W() - w) / 2.0), y, titre);
    g.setGras(false);
    // Written as the operations' dates are, whatever the locale's own form.
    g.texte(15, y, jour.toString(QStringLiteral("dd/MM/yyyy")));
    const QString texte = routines::PageN() + QString::number(g.page);
    const double p = g.largeurTexte(texte);
    g.texte(EnPoints(g.W() - p - 10), y, texte);
    g.ligne = 3;
}

void EnteteTableau(Surface &g, const QString &entetesTab, const QList<int> &largeurs)
{
    const QStringList entetes = entetesTab.split(QLatin1Char('\t'));
    const int n = g.ligne;
    const int TH = g.TH();
    const int haut = (n - 1) * TH + 2;
    const int bas = n * TH + 2;
    g.setPlume(2);
    g.trait(15, haut, 15, bas);
    int x = 15;
    for (int c = 0; c < largeurs.size(); ++c) {
        const int w = largeurs.at(c);
        const QString h = entetes.value(c);
        g.trait(x, haut, x + w, haut);
        g.trait(x, bas, x + w, bas);
        const double hw = g.largeurTexte(h);
        g.texte(EnPoints(x + (w - hw) / 2.0), n * TH, h);
        x += w;
        g.trait(x, haut, x, bas);
    }
    g.setPlume(1);
    g.ligne += 1;
}

bool SautDePageSiBesoin(Surface &g, const std::function<void()> &entetes)
{
    if (!(qint64(g.H()) < qint64(g.ligne) * g.TH()))
        return false;
    g.pageSuivante();
    if (entetes)
        entetes();
    return true;
}

void LigneCellules(Surface &g, const QList<int> &largeurs, int nbColonnes, quint32 fond,
                   int premiereADroite, const std::function<QString(int)> &cellule, bool meneurs, Coupe coupe)
{
    const int TH = g.TH();
    const int l = g.ligne;
    g.ligne += 1;
    if (!g.enPlage())
        return;
    const int haut = (l - 1) * TH + 2;
    const int bas = l * TH + 2;
    const int n = qMin(nbColonnes, int(largeurs.size()));
    // The bands first, every one of the line, so that a text running on
    // over its neighbour is not painted over; the page is white already.
    // The cells' bands abut (each from x + 1, w wide): one rectangle.
    if ((fond & 0xFFFFFF) != kBlanc) {
        const quint32 avant = g.couleur();
        g.setCouleur(fond);
        int largeur = 0;
        for (int c = 0; c < n; ++c)
            largeur += largeurs.at(c);
        g.rectanglePlein(16, (l - 1) * TH + 4, largeur, TH);
        g.setCouleur(avant);
    }
    const QList<bool> sousUnTexte = TextesCellules(g, largeurs, n, premiereADroite, 3, l * TH, cellule, meneurs, coupe);
    if (gLignesHorizontales || gLignesVerticales) {
        g.setCouleur(kGrisGrille);
        int x = 15;
        if (gLignesVerticales)
            g.trait(15, haut, 15, bas);
        for (int c = 0; c < n; ++c) {
            const int w = largeurs.at(c);
            if (gLignesHorizontales)
                g.trait(x, bas, x + w, bas);
            x += w;
            if (gLignesVerticales && !sousUnTexte.at(c))
                g.trait(x, haut, x, bas);
        }
        g.setCouleur(kNoir);
    }
}

QList<bool> TextesCellules(Surface &g, const QList<int> &largeurs, int nbColonnes, int premiereADroite,
                           int retraitDroite, int baseline, const std::function<QString(int)> &cellule,
                           bool meneurs, Coupe coupe)
{
    const int n = qMin(nbColonnes, int(largeurs.size()));
    QList<bool> sousUnTexte(qMax(0, n), false);
    QStringList textes;
    textes.reserve(n);
    for (int c = 0; c < n; ++c)
        // A very long libellé is not laid out whole to print a line's worth.
        textes << TexteAffiche::borne(cellule(c), kCaracteresImprimes);
    g.setCouleur(kNoir);
    int x = 15;
    for (int c = 0; c < n; ++c) {
        const int w = largeurs.at(c);
        const QString &t = textes.at(c);
        if (!t.isEmpty() && c < premiereADroite) {
            // 3 points before the text, 2 after: clear of the next cell's
            // text and of the rule between them. Leaders fill their own
            // column only.
            qint64 place = w;
            int derniere = c;
            const bool seule = meneurs || coupe == Coupe::DansSaCellule;
            for (int k = c + 1; k < n && textes.at(k).isEmpty() && !seule; ++k) {
                place += largeurs.at(k);
                derniere = k;
            }
            const QString imprime = coupe == Coupe::DansSaCellule && g.largeurTexte(t) > double(place) - 5
                                        ? g.texteAjuste(t, double(place) - 5, meneurs)
                                        : g.texteDansLaPlace(t, double(place) - 5, meneurs);
            g.texte(x + 3, baseline, imprime);
            // The rules between the cells it runs over are left out where
            // the text reaches them, with the same 2 points of room.
            const double fin = x + 3 + g.largeurTexte(imprime) + 2;
            qint64 bord = x;
            for (int k = c; k < derniere; ++k) {
                bord += largeurs.at(k);
                if (double(bord) <= fin)
                    sousUnTexte[k] = true;
            }
        } else if (!t.isEmpty()) {
            g.texte(EnPoints(x + w - g.largeurTexte(t) - retraitDroite), baseline, t);
        }
        x += w;
    }
    return sousUnTexte;
}

void ElargitColonnes(QList<int> &largeurs, const QList<int> &aElargir, const QList<double> &besoins,
                     int donneuse, int minimumDonneuse)
{
    if (donneuse < 0 || donneuse >= largeurs.size())
        return;
    for (int i = 0; i < aElargir.size() && i < besoins.size(); ++i) {
        const int c = aElargir.at(i);
        if (c < 0 || c >= largeurs.size() || c == donneuse)
            continue;
        const int voulu = int(std::ceil(besoins.at(i))) + 6;
        const int manque = voulu - largeurs.at(c);
        const int disponible = largeurs.at(donneuse) - minimumDonneuse;
        const int pris = qMin(manque, disponible);
        if (pris <= 0)
            continue;
        largeurs[c] += pris;
        largeurs[donneuse] -= pris;
    }
}

int PagesDuTableau(const Surface &g, int premiereLigne, qint64 nbLignes)
{
    if (nbLignes <= 0)
        return 1;
    const int TH = qMax(1, g.TH());
    const qint64 derniere = g.H() / TH;            // last line whose baseline fits
    const qint64 surPremiere = qBound<qint64>(0, derniere - premiereLigne + 1, nbLignes);
    const qint64 parPage = qMax<qint64>(1, derniere - 4 + 1);
    const qint64 reste = nbLignes - surPremiere;
    return int(qMin<qint64>(INT_MAX, 1 + (reste + parPage - 1) / parPage));
}

namespace {
std::function<QString(const QString &)> &gardeSortie()
{
    static std::function<QString(const QString &)> garde;
    return garde;
}
} // namespace

void setSortieInterdite(std::function<QString(const QString &chemin)> garde) { gardeSortie() = std::move(garde); }

namespace {
std::function<QString(const QString &, bool)> &releveSortie()
{
    static std::function<QString(const QString &, bool)> releve;
    return releve;
}

// What the PDF file chosen is, at the question and at the answer.
QString releveDeSortie(const QPrinter *imprimante, bool repondu)
{
    if (!releveSortie() || imprimante->outputFormat() != QPrinter::PdfFormat || imprimante->outputFileName().isEmpty())
        return QString();
    return releveSortie()(imprimante->outputFileName(), repondu);
}
} // namespace

void setReleveSortie(std::function<QString(const QString &chemin, bool repondu)> releve)
{
    releveSortie() = std::move(releve);
}

QString refusDeSortie(const QString &chemin)
{
    return !chemin.isEmpty() && gardeSortie() ? gardeSortie()(chemin) : QString();
}

Fin ImprimeRapport(QPagedPaintDevice *appareil, const QString &titre, QWidget *parent,
                   const std::function<void(Surface &)> &rapport)
{
    // The print dialog lets any file be named, and asks only whether to
    // replace it: an account's file replaced by its printout would be lost
    // with nothing said.
    if (auto *imprimante = dynamic_cast<QPrinter *>(appareil);
        imprimante && imprimante->outputFormat() == QPrinter::PdfFormat) {
        if (const QString refus = refusDeSortie(imprimante->outputFileName()); !refus.isEmpty()) {
            AfficheErreur(refus, parent);
            return Fin::Echouee;
        }
    }
    Fin fin = Fin::Faite;
    QString refus;
    {
        Surface g(appareil);
        if (g.estActive()) {
            g.suitProgression(titre);
            rapport(g);
        }
        const bool annulee = g.estAnnule();
        if (!g.termine())
            fin = annulee ? Fin::Annulee : Fin::Echouee;
        refus = g.refus();
    }
    if (fin == Fin::Echouee)
        AfficheErreur(refus.isEmpty() ? Erreurs::erreur11() : refus, parent);
    return fin;
}

QString pdfPropose(const QString &fichierCompte, const QString &titre)
{
    const QString dossier = fichierCompte.isEmpty() ? QDir::homePath() : QFileInfo(fichierCompte).absolutePath();
    QString nom = titre;
    nom.remove(QLatin1String("[*]"));
    nom.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString propose = QDir(dossier).filePath(nom + QStringLiteral(".pdf"));
    // An account named "releve.pdf" must not be offered as its own printout.
    for (int n = 2; sortieInterdite(propose) && n < 1000; ++n)
        propose = QDir(dossier).filePath(nom + QStringLiteral(" %1.pdf").arg(n));
    return propose;
}

QString TexteAjuste(const QFontMetricsF &mesure, const QString &texte, double limite, bool meneurs)
{
    if (mesure.horizontalAdvance(texte) <= limite)
        return texte;
    const QString coupe = mesure.elidedText(texte, Qt::ElideRight, limite);
    if (!meneurs)
        return coupe;
    // Leaders (dots, dashes) are meant to fill the column and stop at its
    // edge: no ellipsis when nothing but leaders is cut.
    qsizetype garde = coupe.endsWith(QChar(0x2026)) ? coupe.size() - 1 : coupe.size();
    for (qsizetype i = garde; i < texte.size(); ++i)
        if (!kMeneurs.contains(texte.at(i)))
            return coupe;
    while (garde < texte.size() && mesure.horizontalAdvance(texte.left(garde + 1)) <= limite)
        ++garde;
    return texte.left(garde);
}

// ---- Dialogs ---------------------------------------------------------------------------

namespace {
// The print dialog, but for a PDF file no printout may replace: the refusal,
// naming it, comes up over the dialog, which stays open on that name for
// another. Closed, it would leave the message's "choose another name" with
// nowhere to choose.
class DialogueImpression : public QPrintDialog
{
public:
    using QPrintDialog::QPrintDialog;
    ~DialogueImpression() override { RendErreur(this); }

    // As the print button goes down, before the dialog asks whether to
    // replace the file (on the button's click, before accept()): the answer
    // is about what it is then. The printer holds the name the dialog shows
    // only once accepted: the dialog's field is read.
    void avantLaQuestion()
    {
        if (auto *champ = findChild<QLineEdit *>(QStringLiteral("filename")); champ && champ->isEnabled()
            && releveSortie() && !champ->text().isEmpty())
            releveSortie()(champ->text(), false);
    }

    void done(int resultat) override
    {
        // The dialog has set the printer by now: its file is the one chosen.
        if (resultat == Accepted && printer()->outputFormat() == QPrinter::PdfFormat) {
            if (const QString refus = refusDeSortie(printer()->outputFileName()); !refus.isEmpty()) {
                AfficheErreur(refus, this);
                return;
            }
            if (const QString refus = releveDeSortie(printer(), true); !refus.isEmpty()) {
                AfficheErreur(refus, this);
                return;
            }
            repondu = true;
        }
        QPrintDialog::done(resultat);
    }

    bool repondu = false; // the file chosen taken at the answer
};
} // namespace

bool DemandeImpression(QPrinter *imprimante, QWidget *parent, const QString &pdfPropose, QString *dejaPropose)
{
    // A name the user chose in the dialog stays; one the program proposed is
    // proposed afresh (the file it named may have become an account's since,
    // or the account taken another name).
    if (!pdfPropose.isEmpty() && imprimante->outputFormat() == QPrinter::PdfFormat) {
        const QString actuel = imprimante->outputFileName();
        if (actuel.isEmpty() || (dejaPropose && actuel == *dejaPropose)) {
            imprimante->setOutputFileName(pdfPropose);
            if (dejaPropose)
                *dejaPropose = pdfPropose;
        }
    }
    // Over the window that prints, which it holds alone: the other windows
    // stay usable, and one of them may close that window meanwhile, taking
    // the dialog and the printer with it. Then nothing prints.
    QPointer<QPrintDialog> dialogue = new DialogueImpression(imprimante, parent);
    if (auto *boutons = dialogue->findChild<QDialogButtonBox *>())
        if (QPushButton *imprimer = boutons->button(QDialogButtonBox::Ok))
            QObject::connect(imprimer, &QAbstractButton::pressed, dialogue,
                             [d = static_cast<DialogueImpression *>(dialogue.data())] { d->avantLaQuestion(); });
    dialogue->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogue->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialogue->setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogue->setMinMax(1, 9999);
    // Each print starts on all pages: a range chosen for an earlier print
    // is not the user's wish for this one.
    imprimante->setPrintRange(QPrinter::AllPages);
    imprimante->setFromTo(0, 0);
    const QString reponse = Interaction::montreFeuille(dialogue, QStringLiteral("Imprimer"), [&] {
        return dialogue && dialogue->result() == QDialog::Accepted ? QStringLiteral("Imprimer")
                                                                   : QStringLiteral("Annuler");
    });
    if (!dialogue)
        return false;
    const bool pris = static_cast<DialogueImpression *>(dialogue.data())->repondu;
    delete dialogue.data();
    if (!reponse.startsWith(QLatin1String("Imprimer")))
        return false;
    // A scripted answer is the user's: the file chosen is taken now.
    if (!pris)
        releveDeSortie(imprimante, true);
    // A scripted answer may name pages ("Imprimer 2-3"); otherwise the dialog
    // has set the printer's range itself.
    const QString plage = reponse.mid(8).trimmed();
    if (!plage.isEmpty()) {
        const QStringList bornes = plage.split(QLatin1Char('-'));
        const int de = bornes.value(0).toInt();
        const int a = bornes.value(1, bornes.value(0)).toInt();
        imprimante->setPrintRange(QPrinter::PageRange);
        imprimante->setFromTo(de, a);
    }
    return true;
}

void DemandeFormat(QPrinter *imprimante, QWidget *parent)
{
    // The platform's page set-up refuses printers it does not drive, the PDF
    // writer among them: the program's own dialog serves every printer.
    MiseEnPage::demande(imprimante, parent);
}

} // namespace Impression
