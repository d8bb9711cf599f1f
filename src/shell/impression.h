#pragma once
// The printing layer shared by the program's paginated reports (the printed
// operation list, the statistics report).
//
// Everything is laid out in whole points (1/72 inch) from the top-left corner
// of the printable area, whatever the printer's resolution: the Surface turns
// points into device units at the last moment and measures texts back in
// points. A report is a run of text lines: line n has its baseline at
// y = n * TH, its cell box from (n - 1) * TH + 2 to n * TH + 2, and the left
// margin is x = 15.
//
// Pages outside the range chosen in the print dialog are laid out all the
// same (counters advance, widths are measured, pages break) but nothing of
// them is drawn: every drawing call of the Surface checks the range itself.
//
// A PDF file is written as a new copy beside its name (setFabriqueCopie),
// and takes the name only once the job has ended well: a job that fails or
// is cancelled leaves an earlier file of that name whole, and nothing else.
// A printer set to grey scale gets every colour as its grey.
//
// Typical report:
//     QPrinter *p = ...;                          // the window's page set-up
//     if (!Impression::DemandeImpression(p)) return;   // cancelled
//     Impression::ImprimeRapport(p, titre, fenetre, [&](Impression::Surface &g) {
//         Impression::EntetePage(g, titre);       // line 1, leaves ligne = 3
//         const QList<int> l = Impression::LargeursColonnes("1*,15%,15%", 3, g.W());
//         g.setPagesAFaire(Impression::PagesDuTableau(g, g.ligne + 1, nbLignes));
//         Impression::EnteteTableau(g, entetesTab, l);
//         for (int r = 1; r <= nbLignes; ++r) {
//             Impression::SautDePageSiBesoin(g, [&] { Impression::EntetePage(g, titre);
//                                                     Impression::EnteteTableau(g, entetesTab, l); });
//             if (g.arrete()) break;              // cancelled, or past the chosen pages
//             const quint32 fond = Impression::CouleurLigne(r, debit != 0, credit != 0, false);
//             Impression::LigneCellules(g, l, 3, fond, 1, [&](int c) { return texte(r, c); });
//         }
//     });

#include <QColor>
#include <QFont>
#include <QList>
#include <QPageRanges>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QFontMetricsF;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPolygon;
class QPrinter;
class QIODevice;
class QWidget;

namespace Impression {

// The one conversion of a real position or width to whole points used by
// every report: the fraction is dropped towards minus infinity.
int EnPoints(double x);

// Column widths from a list's width text ("2%,10%,1*,..." fields separated by
// ","): "n%" is n / 100 of the page width, "n*" and anything worth 0 (an
// empty, missing or "0" field) share nothing: each receives the whole rest
// W - S - 25, where S is the sum of the other widths; a plain number is that
// many points.
QList<int> LargeursColonnes(const QString &texteLargeurs, int nbColonnes, int largeurPage);

// `texte` cut to `limite` (in the metrics' units) with an ellipsis; on a
// leader row (`meneurs`, only where the program makes one) the leaders
// (dots, dashes) are cut at the edge without one. No report cuts its
// figures: this serves texts that must stop at the paper's edge.
QString TexteAjuste(const QFontMetricsF &mesure, const QString &texte, double limite, bool meneurs = false);

// Widens the columns `aElargir` so that each holds `besoins` (the widest text
// of the column, in points) with 3 points on either side, taking what they
// need from the column `donneuse`, which keeps at least `minimumDonneuse`
// points. Columns wide enough already are left as they are.
void ElargitColonnes(QList<int> &largeurs, const QList<int> &aElargir, const QList<double> &besoins,
                     int donneuse, int minimumDonneuse);

// Colours are 0xRRGGBB.
inline constexpr quint32 kBlanc = 0xFFFFFF;
inline constexpr quint32 kNoir = 0x000000;
inline constexpr quint32 kGrisGrille = 0xB3B3B3;
// Mixing colour p into background c: c + p - 255 per channel, kept within
// 0..255. White mixes to exactly p, and p = white leaves c as it is.
quint32 Melange(quint32 fond, quint32 couleur);
// A table row's background from the settings: white; gCouleurDebit for a
// debit alone, gCouleurCredit for a credit alone; gCouleurPaires mixed into
// even rows (rang counted from 1 in the list); gCouleurPointees mixed into
// ticked rows; plain white whatever the row when gNePasImprimerCouleurs is on.
quint32 CouleurLigne(int rang, bool debit, bool credit, bool pointee);

class CopieFichier;

// One print job on a printer (or a PDF writer), drawn in points.
class Surface
{
public:
    // Begins the job on `appareil` (not owned; it must outlive the Surface).
    // Font "Courrier" 9, plain; black; pen 1. A printer that writes a PDF
    // file has it written beside its name first (see termine).
    explicit Surface(QPagedPaintDevice *appareil);
    // Ends the job as termine() does.
    ~Surface();
    Surface(const Surface &) = delete;
    Surface &operator=(const Surface &) = delete;

    bool estActive() const;         // false when the job could not begin
    // Ends the job: the last page is finished and the document sent; a PDF
    // file takes its name now. False when the job did not begin, was
    // cancelled, or could not be written whole (the file of that name is
    // then left as it was). Called once; later calls give the same answer.
    bool termine();
    // The guard's message when it refused the PDF file as the job ended
    // (see setSortieInterdite), or the file's when it could not be written
    // (naming it and why); empty otherwise.
    QString refus() const { return refus_; }

    // Cancels the job: nothing more is drawn and termine() sends nothing.
    void annule();
    bool estAnnule() const { return annule_; }
    // True once nothing more is to be drawn: the job was cancelled, or the
    // page being laid out comes after the last page chosen. Reports stop
    // laying out then.
    bool arrete() const;

    // Progress: from now on, once the job has lasted about half a second, a
    // window titled `titre` shows the pages done out of the pages to do, and
    // its "Annuler" cancels the job. Between pages the windows are repainted.
    void suitProgression(const QString &titre);
    // The pages the whole report will take (laid out, chosen or not).
    void setPagesAFaire(int pages);

    // Page and font metrics, whole points.
    int W() const { return largeur_; }    // width of the printable area
    int H() const { return hauteur_; }    // height of the printable area
    int TH() const { return hauteurTexte_; } // line pitch of the report's font
    // The pages chosen in the print dialog; all pages when none were chosen
    // (Qt's range 0-0).
    int FirstPage() const;
    int LastPage() const;

    // Counters of the report: the page being laid out and its next text line.
    int page = 1;
    int ligne = 1;
    bool enPlage() const;           // the current page is one of those chosen

    // Style.
    void setGras(bool gras);
    bool gras() const { return police_.bold(); }
    double largeurTexte(const QString &texte) const; // points, as a real
    // The widest of `textes` (points); 0 for none. Fixed-width faces are
    // measured by character, each character once.
    double largeurMax(const std::function<QString(qint64 i)> &texte, qint64 nb) const;
    // What of `texte` is printed in `largeur` points: the whole text when it
    // fits; on a leader row (`meneurs`: a row the program fills with
    // leaders, "Total . . . .", "Autres Codes ----") the leaders that would
    // run past go; any other text keeps the whole characters that fit,
    // without an ellipsis, so that the file's text is what is seen.
    QString texteDansLaPlace(const QString &texte, double largeur, bool meneurs = false) const;
    // The text cut with an ellipsis so that it fits in `largeur` points
    // (TexteAjuste).
    QString texteAjuste(const QString &texte, double largeur, bool meneurs = false) const;
    void setCouleur(quint32 rgb);
    quint32 couleur() const { return couleur_; }
    void setPlume(int points);      // pen width and height

    // Drawing, in points; each does nothing on a page outside the range.
    void texte(int x, int baseline, const QString &texte);
    void trait(int x1, int y1, int x2, int y2);
    void rectanglePlein(int x, int y, int largeur, int hauteur);
    void polygone(const QPolygon &sommets, bool plein);
    // For other drawings: the painter, already set to draw in points (its
    // transform maps points to the device). Use it only when enPlage().
    QPainter *peintre();

    // Page break: the next page is laid out; a new sheet is requested only
    // when this page is to be drawn and an earlier page already was, so the
    // first page drawn lands on the job's first sheet. Leaves ligne at 1.
    void pageSuivante();

private:
    class Progression;
    void appliquePolice();
    void suitLaPage();
    void assurePlume();
    double versAppareilX(double x) const { return x * echelleX_; }
    double versAppareilY(double y) const { return y * echelleY_; }
    QColor couleurPeinte(quint32 rgb) const;

    QPagedPaintDevice *appareil_;     // the device asked for
    QPagedPaintDevice *dessin_;       // the device drawn on
    std::unique_ptr<CopieFichier> fichier_; // the PDF file's new copy
    QString nomFichier_;              // the PDF file's name
    QString refus_;                   // the guard's refusal at the end
    std::unique_ptr<QPdfWriter> pdf_;
    std::unique_ptr<Progression> progression_;
    QPainter *peintre_;
    QFont police_;
    std::unique_ptr<QFontMetricsF> mesures_[2]; // plain, bold
    static constexpr char16_t kAvancesConnues = 0x3000;
    mutable std::vector<double> avances_[2];     // by character, -1 until measured
    bool chasseFixe_ = false;
    QPageRanges pages_;
    double echelleX_ = 1;
    double echelleY_ = 1;
    int largeur_ = 0;
    int hauteur_ = 0;
    int hauteurTexte_ = 0;
    int plume_ = 1;
    quint32 couleur_ = kNoir;
    bool gris_ = false;             // the printer asks for shades of grey
    bool feuilleCommencee_ = false; // a page in range has been drawn on the current sheet
    bool annule_ = false;
    bool termine_ = false;
    bool reussi_ = false;
    int pagesAFaire_ = 0;
    quint32 couleurPlume_ = 0xFFFFFFFF; // the colour the painter's pen holds
    int plumePeintre_ = -1;             // the width the painter's pen holds
};

// A PDF file's new copy, beside its name: appareil() receives the bytes,
// metEnPlace() gives the copy the name once the job has ended well (false
// when it could not); dropped before, the copy goes and the earlier file
// stays as it was.
class CopieFichier
{
public:
    virtual ~CopieFichier() = default;
    virtual QIODevice *appareil() = 0;
    virtual bool metEnPlace() = 0;
    // Once metEnPlace() failed: the message that names the file and why.
    virtual QString refus() const { return QString(); }
};
// Makes the copy of `chemin`, or nothing where the place refuses it (the
// message that names the file and why in *refus).
using FabriqueCopie = std::function<std::unique_ptr<CopieFichier>(const QString &chemin, QString *refus)>;
// The windows install the program's own replacement of a file (whose
// copies, left by a job killed midway, go at the next write of that name);
// until then a copy is a QSaveFile.
void setFabriqueCopie(FabriqueCopie fabrique);

// How a job ended.
enum class Fin { Faite, Annulee, Echouee };
// One whole report as a job on `appareil` (see Surface), with its progress
// window titled `titre`: a job that cannot begin or end well shows
// Erreurs.erreur11 over `parent`.
Fin ImprimeRapport(QPagedPaintDevice *appareil, const QString &titre, QWidget *parent,
                   const std::function<void(Surface &g)> &rapport);
// The pages a table takes whose first row stands on line `premiereLigne` of
// page 1, each later page starting its rows on line 4 (page-break rule).
int PagesDuTableau(const Surface &g, int premiereLigne, qint64 nbLignes);
// For tests: how long a job runs before its progress window shows (ms).
void setDelaiProgression(int ms);
// The PDF file a report proposes when there is no printer: beside the
// account `fichierCompte` (the home folder for an account never saved),
// named after `titre` (a "/" in it would name a missing folder); never a
// file sortieInterdite refuses ("titre 2.pdf", "titre 3.pdf"... then).
QString pdfPropose(const QString &fichierCompte, const QString &titre);
// The files no printout may replace (an open account's, the settings file):
// the application installs the guard, which gives the message that refuses
// such a file (naming it), or nothing for any other file. A report whose
// PDF file is refused, when the job begins or when its file is about to
// take the name, shows that message, and nothing is written.
void setSortieInterdite(std::function<QString(const QString &chemin)> garde);
QString refusDeSortie(const QString &chemin);
// What the PDF file chosen is, taken by the application as the print dialog
// is about to ask whether to replace it (`repondu` false), then as the user
// has answered (true; a scripted answer alone), for the copy that replaces
// it (setFabriqueCopie) to replace that file or nothing. A message given at
// the answer (the file changed while the question was up) comes up over
// the dialog, which stays open.
void setReleveSortie(std::function<QString(const QString &chemin, bool repondu)> releve);
inline bool sortieInterdite(const QString &chemin) { return !refusDeSortie(chemin).isEmpty(); }

// ---- Pieces of the page scheme shared by the reports ---------------------------
// Page header on line 1: the title in bold centred on its plain width, today's
// date at the left in the operations' form (dd/MM/yyyy, whatever the locale),
// "Page n" ending 10 points before the right edge. Sets ligne to 3.
void EntetePage(Surface &g, const QString &titre);
// Boxed column headings on line ligne (pen 2): heading c is field c + 1 of
// `entetesTab` (tab-separated), centred in its column. Adds 1 to ligne.
void EnteteTableau(Surface &g, const QString &entetesTab, const QList<int> &largeurs);
// Page-break rule, tested before each table line: when the line's baseline
// would fall below the page, go to the next page and call `entetes` (which
// draws the page header and the table heading). True when the page broke.
bool SautDePageSiBesoin(Surface &g, const std::function<void()> &entetes);
// One table line on line ligne from x = 15: for each of the first `nbColonnes`
// columns, the background band (x + 1, (ligne - 1) * TH + 4, w x TH), then
// the texts (TextesCellules, right-aligned ones 3 points inside the cell);
// grey grid lines from the settings (gLignesHorizontales under each cell,
// gLignesVerticales at the left of the line and the right of each cell but
// where a text runs over it). `meneurs` marks a leader row. Adds 1 to ligne.
// How a left text wider than its room is printed.
enum class Coupe {
    // It runs on over the following cells while they are empty, and is
    // otherwise cut to its room without a mark (a report's lines).
    SurLesVides,
    // It keeps to its own cell whatever follows, and ends with "…" where
    // it is cut, as the lists on screen show a cut text (the list of
    // operations, whose debit or credit may be empty beside it).
    DansSaCellule,
};
void LigneCellules(Surface &g, const QList<int> &largeurs, int nbColonnes, quint32 fond,
                   int premiereADroite, const std::function<QString(int colonne)> &cellule,
                   bool meneurs = false, Coupe coupe = Coupe::SurLesVides);
// The texts of one table line, in black, on `baseline`, the first cell at
// x = 15: columns before `premiereADroite` left-aligned at x + 3, the others
// right-aligned `retraitDroite` points inside their cell, whole (their
// columns are made wide enough). No text is printed over another: a left
// text runs on over the following cells of the line while they are empty,
// and is otherwise cut to its room (Surface::texteDansLaPlace). On a leader
// row (`meneurs`, only where the program makes one) a left text keeps to
// its own cell and its leaders stop at the edge. A cell's text is read up
// to kCaracteresImprimes characters: no line holds more. With
// Coupe::DansSaCellule every left text keeps to its cell (see Coupe). Gives,
// for each cell, whether a text runs over the rule at its right (which is
// then not to be drawn: no rule crosses a text).
QList<bool> TextesCellules(Surface &g, const QList<int> &largeurs, int nbColonnes, int premiereADroite,
                           int retraitDroite, int baseline, const std::function<QString(int colonne)> &cellule,
                           bool meneurs = false, Coupe coupe = Coupe::SurLesVides);
inline constexpr qsizetype kCaracteresImprimes = 400;

// ---- Dialogs ----------------------------------------------------------------------
// The print dialog for `imprimante`, over `parent` (the window that prints);
// false when cancelled. Its answer goes through Interaction, so a test can
// script it: "Imprimer" (all pages), "Imprimer 2-3" (pages 2 to 3), "Annuler".
// Where the printer writes a PDF file (no printer on the machine),
// `pdfPropose` (a path) is offered as the file, afresh at each print,
// unless the user named another file in an earlier dialog: `dejaPropose` is
// what was offered last, kept by the window beside its printer (the layer
// keeps nothing of any window); without it, only a printer naming no file
// gets the offer.
bool DemandeImpression(QPrinter *imprimante, QWidget *parent = nullptr,
                       const QString &pdfPropose = QString(), QString *dejaPropose = nullptr);
// The page set-up dialog for `imprimante` (paper size and orientation, see
// miseenpage.h); its answer is not looked at (scripted: "OK A5 Paysage",
// "OK", "Annuler").
void DemandeFormat(QPrinter *imprimante, QWidget *parent = nullptr);

} // namespace Impression
