// The statistics window on a small account whose sums are known by hand: its
// layout, its tables, the pie chart's slices and hues, sorting, stripes,
// copy, detail, the menus, the splitter and the printed report.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

#include "compte.h"
#include "detailalignement.h"
#include "ecrans.h"
#include "pdf.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "reglages.h"
#include "routines.h"
#include "tablestat.h"
#include "texteaffiche.h"
#include "textespeints.h"
#include "dialogueimpression.h"
#include "wstatresult.h"

namespace {

struct Op {
    const char *date;
    const char *nature;
    const char *categorie;
    qint64 debit;
    qint64 credit;
};

// March 2006, one operation on each side. By hand, for March:
//   Alimentation 534,00 debit   Loisirs 466,00 debit, 5,00 credit
//   Logement nothing            other codes 1 500,00 credit
//   total 1 000,00 debit, 1 505,00 credit
//   Cheque 466,00 debit; Carte 534,00 debit, 5,00 credit; Virement 1 500,00 credit
const Op kMars[] = {
    {"28/02/2006", "Carte", "Alimentation", 9900, 0},
    {"01/03/2006", "Carte", "Alimentation", 53400, 0},
    {"15/03/2006", "1234567", "Loisirs", 46600, 0},
    {"20/03/2006", "Virement", "Salaire", 0, 150000},
    {"31/03/2006", "Carte", "loisirs", 0, 500},
    {"02/04/2006", "Carte", "Alimentation", 700, 0},
};

QString m(qint64 c) { return FormatMontantCentimes(c); }

QStringList ligne(const TableStat *t, int row)
{
    QStringList r;
    for (int c = 0; c < t->columnCount(); ++c)
        r << t->cellule(row, c);
    return r;
}

QStringList colonne(const TableStat *t, int col)
{
    QStringList r;
    for (int i = 0; i < t->nbLignes(); ++i)
        r << t->cellule(i, col);
    return r;
}

void selectionne(QTableView *v, const QList<int> &rows)
{
    v->clearSelection();
    for (int r : rows)
        v->selectionModel()->select(v->model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

double teinteA(const QImage &img, QPoint p)
{
    return QColor(img.pixel(p)).hsvHueF();
}

// The report through the print dialog, answered `reponse`, into a PDF file.
void imprime(WStatResult *w, const QString &pdf, const QString &reponse = QStringLiteral("Imprimer"))
{
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    Interaction::pousseReponse(reponse);
    w->Print(&p);
}

QString pdfEnTexte(const QString &pdf) { return texteDuPdf(pdf); }

} // namespace

class TestWStatResult : public QObject
{
    Q_OBJECT
    QPointer<Fenetre1> f;
    QTemporaryDir dossier;

    WStatResult *w() const { return WStatResult::instance(); }
    TableStat *cat() const { return w()->tableCategories(); }

    // Screenshots for a person to look at, when asked for.
    void capture(const QString &nom)
    {
        if (!qEnvironmentVariableIsEmpty("TRESORIA_CAPTURES"))
            w()->grab().save(qEnvironmentVariable("TRESORIA_CAPTURES") + "/" + nom + ".png");
    }

    // The March account, its amounts written in the current locale's form.
    void remplit(Fenetre1 *cible = nullptr)
    {
        Compte *c = (cible ? cible : f.data())->compte();
        c->ListOperation.videListe();
        c->TriListOperation = 1;
        for (const Op &o : kMars) {
            oLigne l;
            const QStringList p = QString::fromLatin1(o.date).split('/');
            l.jour = p[0];
            l.mois = p[1];
            l.annee = p[2];
            l.nature = QString::fromLatin1(o.nature);
            l.code = QString::fromLatin1(o.categorie);
            l.debit = m(o.debit);
            l.credit = m(o.credit);
            c->EcritOperation(l);
        }
    }

    void calcule(const char *debut = "1/3/2006", const char *fin = "31/3/2006")
    {
        const QStringList d = QString::fromLatin1(debut).split('/');
        const QStringList e = QString::fromLatin1(fin).split('/');
        gStatJourDebut = d[0];
        gStatMoisDebut = d[1];
        gStatAnneeDebut = d[2];
        gStatJourFin = e[0];
        gStatMoisFin = e[1];
        gStatAnneeFin = e[2];
        w()->Get(f);
        w()->show();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Horloge::fixe(QDate(2026, 12, 14));
    }

    void init()
    {
        InitialiseReglages();
        gCategories = QStringList{"Alimentation", "Loisirs", "Logement"};
        gNbCategories = 3;
        gNatures = QStringList{"Cheque", "Carte", "Virement"};
        gNbNatures = 3;
        gCouleurPaires = 0xE6E6E6;
        gCouleurDebit = 0xFFC8C8;
        gCouleurCredit = 0xC8FFC8;
        Interaction::videReponses();
        f = new Fenetre1;
        remplit();
        f->compte()->ListeBudget = QStringList{"Alimentation\t100\t"};
        f->compte()->NbBudget = 1;
        f->compte()->bmodif = false;
        WStatResult::ouvreDetail() = nullptr;
    }

    void cleanup()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        delete WStatResult::existant();
        if (f) {
            f->compte()->bmodif = false;
            delete f;
        }
    }

    void disposition()
    {
        QCOMPARE(w()->windowTitle(), QStringLiteral("Statistiques"));
        QWidget *contenu = w()->centralWidget();
        QCOMPARE(contenu->minimumSize(), QSize(660, 505));
        QCOMPARE(contenu->maximumSize(), QSize(660, 32000));
        // The window itself, as the window manager sees it, cannot widen.
        QCOMPARE(w()->minimumWidth(), 660);
        QCOMPARE(w()->maximumWidth(), 660);
        QCOMPARE(w()->maximumHeight() - w()->minimumHeight(), 32000 - 505);
        QCOMPARE(w()->TabPanel2()->count(), 2);
        QCOMPARE(w()->TabPanel2()->tabText(0), QStringLiteral("Categorie"));
        QCOMPARE(w()->TabPanel2()->tabText(1), QStringLiteral("Type"));
        QCOMPARE(w()->ListResultat()->geometry(), QRect(20, 41, 614, 90));
        QCOMPARE(w()->Canvas1()->geometry(), QRect(20, 131, 614, 10));
        QCOMPARE(w()->Graphique()->geometry(), QRect(20, 141, 614, 334));
        QCOMPARE(w()->BtnDetail()->text(), QStringLiteral("Detail"));
        QVERIFY(!w()->BtnDetail()->isEnabled());
        QVERIFY(w()->RadioBtnDebit()->isChecked());
        QVERIFY(!w()->RadioBtnCredit()->isChecked());
        QCOMPARE(w()->GroupBox1()->title(), QStringLiteral("Choix du Graphique"));
        const QAbstractItemModel *mc = w()->ListResultat()->model();
        QCOMPARE(mc->columnCount(), 4);
        QCOMPARE(mc->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Debit Budget"));
        QCOMPARE(w()->ListResultatType()->model()->columnCount(), 3);
        QCOMPARE(w()->ListResultatType()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
        // The chart, the bar and "Detail" are on the first tab only.
        w()->show();
        w()->TabPanel2()->setCurrentIndex(1);
        QVERIFY(w()->ListResultatType()->isVisible());
        QVERIFY(!w()->Graphique()->isVisible());
        QVERIFY(!w()->Canvas1()->isVisible());
        QVERIFY(!w()->ListResultat()->isVisible());
        w()->TabPanel2()->setCurrentIndex(0);
        QVERIFY(w()->Graphique()->isVisible());
        QVERIFY(!w()->ListResultatType()->isVisible());
        // One window at most.
        QCOMPARE(WStatResult::instance(), w());
    }

    // On a screen shorter than the designed window (a larger font), the
    // chart gives up its height and the whole frame stays on the screen.
    void tientSurLEcran_data()
    {
        QTest::addColumn<QSize>("ecran");
        QTest::addColumn<QString>("dpi");
        QTest::newRow("800x600") << QSize(800, 600) << QString();
        QTest::newRow("1280x800 a 144 dpi") << QSize(1280, 800) << QStringLiteral("144");
        QTest::newRow("1024x768 a 144 dpi") << QSize(1024, 768) << QStringLiteral("144");
    }
    void tientSurLEcran()
    {
        QFETCH(QSize, ecran);
        QFETCH(QString, dpi);
        if (!EcransDeTest::surUnAutreEcran()) {
            const EcransDeTest::Resultat r = EcransDeTest::relance(ecran, dpi);
            QVERIFY2(r.ok, r.sortie.constData());
            return;
        }
        calcule();
        QVERIFY(QTest::qWaitForWindowExposed(w()));
        const QRect zone = w()->screen()->availableGeometry();
        const QRect cadre = w()->frameGeometry();
        QTRY_VERIFY2(zone.contains(w()->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(cadre.x()).arg(cadre.y()).arg(cadre.width()).arg(cadre.height())));
        QVERIFY(w()->Graphique()->height() >= 100);
        QCOMPARE(w()->ListResultat()->height(), 90);
        QCOMPARE(w()->TabPanel2()->geometry().bottom() + 1 + 20, w()->centralWidget()->height());
    }

    void tables_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("comma") << "fr_FR";
        QTest::newRow("point") << "en_US";
    }
    void tables()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        remplit();
        calcule();
        QCOMPARE(w()->pCompte.data(), f.data());
        QCOMPARE(w()->indexDebut, 2);
        QCOMPARE(w()->indexFin, 5);
        QCOMPARE(w()->TotalDebit, 1000.0);
        QCOMPARE(w()->TotalCredit, 1505.0);
        QCOMPARE(cat()->nbLignes(), 5);
        // 30 days of a monthly 100: 98,63.
        QCOMPARE(ligne(cat(), 0), (QStringList{"Alimentation", m(53400), "", m(9863)}));
        QCOMPARE(ligne(cat(), 1), (QStringList{"Loisirs", m(46600), m(500), ""}));
        QCOMPARE(ligne(cat(), 2), (QStringList{"Logement", "", "", ""}));
        QCOMPARE(ligne(cat(), 3).mid(1), (QStringList{"", m(150000), ""}));
        QCOMPARE(ligne(cat(), 4).mid(1), (QStringList{m(100000), m(150500), ""}));
        QCOMPARE(m(150500), locale == "fr_FR" ? QString::fromUtf8("1\u202f505,00") : QStringLiteral("1,505.00"));
        const TableStat *nat = w()->tableNatures();
        QCOMPARE(colonne(nat, 1), (QStringList{m(46600), m(53400), ""}));
        QCOMPARE(colonne(nat, 2), (QStringList{"", m(500), m(150000)}));

        // A refused period empties the tables and says so on this window.
        calcule("1/5/2006", "31/5/2006");
        QCOMPARE(cat()->nbLignes(), 0);
        QCOMPARE(w()->TotalDebit, 0.0);
        QTRY_COMPARE(Interaction::erreursAffichees(),
                     QStringList{"Les dates de debut et fin de recherche sont illogiques"});
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    // At the designed size, with the scroll bar shown, every amount up to
    // "-99 999 999,99" stands whole on its decimal mark in every amount
    // column of both tables, and "Debit Budget" whole beside its sort arrow.
    void montantsEntiers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("comma") << "fr_FR";
        QTest::newRow("point") << "en_US";
    }
    void montantsEntiers()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        calcule();
        QCOMPARE(w()->centralWidget()->size(), QSize(660, 505));
        const QList<qint64> centimes{-9999999999, 9999999999, -75593932, 10000000, 1};
        QStringList montants;
        for (qint64 c : centimes)
            montants << m(c);
        QCOMPARE(montants.first().size(), 14);
        QList<LigneStatistique> lignes;
        for (int i = 0; i < 40; ++i) {
            const qint64 c = centimes.value(i % 5);
            lignes.append({QStringLiteral("Categorie %1").arg(i), c, c, c});
        }
        cat()->remplace(lignes);
        w()->tableNatures()->remplace(lignes);
        for (QTableView *v : {w()->ListResultat(), w()->ListResultatType()}) {
            w()->TabPanel2()->setCurrentWidget(w()->TabPanel2()->widget(v == w()->ListResultat() ? 0 : 1));
            QTRY_VERIFY(v->verticalScrollBar()->isVisible());
            const QFontMetrics fm(v->font());
            for (int col = 1; col < v->model()->columnCount(); ++col) {
                const QRect cellule = v->visualRect(v->model()->index(0, col));
                const QRect zone = DelegueDecimalStat::zoneTexte(cellule);
                for (const QString &t : montants) {
                    const QRect place = DelegueDecimalStat::placeTexte(cellule, fm, t, WStatResult::kDecalageMontants);
                    QVERIFY2(zone.contains(place) && place.width() == fm.horizontalAdvance(t)
                                 && place.x() == DelegueDecimalStat::xSurLaMarque(cellule, fm, t, WStatResult::kDecalageMontants),
                             qPrintable(QStringLiteral("%1, colonne %2 : \"%3\" en %4..%5, place %6..%7")
                                            .arg(v->objectName()).arg(col).arg(t).arg(place.left()).arg(place.right())
                                            .arg(zone.left()).arg(zone.right())));
                }
            }
        }
        // The budget heading, sorted, beside its arrow.
        w()->TabPanel2()->setCurrentIndex(0);
        w()->ListResultat_HeaderPressed(3);
        QHeaderView *h = w()->ListResultat()->horizontalHeader();
        QStyleOptionHeader o;
        o.initFrom(h);
        o.state |= QStyle::State_Horizontal;
        o.orientation = Qt::Horizontal;
        o.section = 3;
        o.text = h->model()->headerData(3, Qt::Horizontal).toString();
        o.sortIndicator = QStyleOptionHeader::SortUp;
        o.rect = QRect(h->sectionViewportPosition(3), 0, h->sectionSize(3), h->height());
        const QRect etiquette = h->style()->subElementRect(QStyle::SE_HeaderLabel, &o, h);
        const QRect fleche = h->style()->subElementRect(QStyle::SE_HeaderArrow, &o, h);
        QCOMPARE(o.text, QStringLiteral("Debit Budget"));
        QVERIFY2(h->fontMetrics().horizontalAdvance(o.text) <= etiquette.width(),
                 qPrintable(QStringLiteral("%1 px pour %2").arg(h->fontMetrics().horizontalAdvance(o.text)).arg(etiquette.width())));
        QVERIFY(!fleche.isValid() || !etiquette.intersects(fleche) || fleche.left() >= etiquette.center().x());
        QVERIFY(QFontInfo(w()->ListResultat()->font()).fixedPitch());
        capture("montants-larges");
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    // Sums no amount column was drawn for (a large account's, an old file's
    // amounts beyond the entry limits) are shown whole in every amount
    // column, in the face narrowed as far as needed, never cut.
    void montantsHorsLimites_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("comma") << "fr_FR";
        QTest::newRow("point") << "en_US";
    }
    void montantsHorsLimites()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        calcule();
        const qint64 max = std::numeric_limits<qint64>::max();
        const QList<qint64> centimes{99999999999999, -99999999999999, 23884401492, max, -max};
        QList<LigneStatistique> lignes;
        for (qint64 c : centimes)
            lignes.append({QStringLiteral("Categorie"), c, c, c});
        cat()->remplace(lignes);
        w()->tableNatures()->remplace(lignes);
        QCOMPARE(cat()->cellule(0, 1), m(99999999999999));
        for (QTableView *v : {w()->ListResultat(), w()->ListResultatType()}) {
            w()->TabPanel2()->setCurrentWidget(w()->TabPanel2()->widget(v == w()->ListResultat() ? 0 : 1));
            for (int col = 1; col < v->model()->columnCount(); ++col)
                for (int r = 0; r < v->model()->rowCount(); ++r) {
                    const QRect cellule = v->visualRect(v->model()->index(r, col));
                    const QRect zone = DelegueDecimalStat::zoneTexte(cellule);
                    const QString t = cat()->cellule(r, col);
                    const auto trace = DelegueDecimalStat::trace(cellule, v->font(), t, WStatResult::kDecalageMontants);
                    QVERIFY2(zone.contains(trace.place)
                                 && trace.place.width() == QFontMetrics(trace.police).horizontalAdvance(t),
                             qPrintable(QStringLiteral("%1, colonne %2 : \"%3\" en %4 px, place %5..%6")
                                            .arg(v->objectName()).arg(col).arg(t).arg(trace.place.width())
                                            .arg(zone.left()).arg(zone.right())));
                    // Amounts that fit keep the list's own face.
                    if (QFontMetrics(v->font()).horizontalAdvance(t) <= zone.width())
                        QCOMPARE(trace.police, v->font());
                }
        }
        w()->TabPanel2()->setCurrentIndex(0);
        capture("montants-hors-limites");
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    // A category name of a million letters (a damaged settings file): the
    // table hands its painter only the start of it.
    void nomTresLong()
    {
        gCategories[0] = QString(1000000, QLatin1Char('x'));
        calcule();
        QCOMPARE(cat()->cellule(0, 0).size(), 1000000);
        TextesPeints textes(w()->ListResultat());
        const qsizetype n = textes.peint();
        QVERIFY(n > 0);
        QVERIFY2(n <= TexteAffiche::kLongueurMax, qPrintable(QString::number(n)));
    }

    void teintes_data()
    {
        QTest::addColumn<int>("tranche");
        QTest::addColumn<double>("teinte");
        const double attendues[] = {0, 0.5325, 0.075, 0.6075, 0.15, 0.6825};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(QByteArray::number(i)) << i << attendues[i];
    }
    void teintes()
    {
        QFETCH(int, tranche);
        QFETCH(double, teinte);
        QVERIFY(std::abs(WStatResult::Teinte(tranche, 11) - teinte) < 1e-9);
    }

    void camembert()
    {
        calcule();
        capture("categories");
        w()->TabPanel2()->setCurrentIndex(1);
        capture("natures");
        w()->TabPanel2()->setCurrentIndex(0);
        w()->RadioBtnCredit_Action();
        selectionne(w()->ListResultat(), {1, 3});
        capture("credit");
        w()->RadioBtnDebit_Action();
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter g(&img);
            g.setPen(Qt::black);
            w()->DrawGraphDebit(g, 120, 140);
        }
        // 534 of 1000 from angle 0 (clockwise on screen), then 466: the first
        // slice takes hue 0, the second 0.6075 (three categories).
        const double a1 = 534.0 / 1000.0 * M_PI;
        const double a2 = (534.0 + 233.0) / 1000.0 * 2 * M_PI;
        const QPoint p1(120 + int(60 * std::cos(a1)), 140 + int(60 * std::sin(a1)));
        const QPoint p2(120 + int(60 * std::cos(a2)), 140 + int(60 * std::sin(a2)));
        QVERIFY(std::abs(teinteA(img, p1) - 0.0) < 0.01);
        QVERIFY(std::abs(teinteA(img, p2) - WStatResult::Teinte(1, 3)) < 0.01);
        // Nothing outside the radius of 100.
        QCOMPARE(QColor(img.pixel(120, 140 - 105)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(120 - 105, 140)), QColor(Qt::white));
        // Legend lines in the slices' colours from (270, 60), 15 apart.
        bool rouge = false;
        for (int x = 270; x < 400 && !rouge; ++x)
            for (int y = 48; y < 62 && !rouge; ++y)
                rouge = QColor(img.pixel(x, y)) == QColor(Qt::red);
        QVERIFY(rouge);
        // The credit pie: a single row of other codes (1 500 of 1 505) and
        // Loisirs: other codes' slice is the second, total row none.
        QImage credit(400, 300, QImage::Format_RGB32);
        credit.fill(Qt::white);
        {
            QPainter g(&credit);
            w()->DrawGraphCredit(g, 120, 140);
        }
        QVERIFY(std::abs(teinteA(credit, QPoint(120 - 60, 140)) - WStatResult::Teinte(1, 3)) < 0.01);
    }

    void camembertVide_data()
    {
        QTest::addColumn<QString>("debit1");
        QTest::addColumn<QString>("debit2");
        QTest::newRow("zero total") << "" << "";
        QTest::newRow("negative total") << "-5,00" << "";
        QTest::newRow("total zero with rows") << "10,00" << "-10,00";
    }
    void camembertVide()
    {
        // Shares of a total of zero or below mean nothing: no pie, no legend.
        QFETCH(QString, debit1);
        QFETCH(QString, debit2);
        Compte *c = f->compte();
        c->ListOperation.videListe();
        for (const QString &d : {debit1, debit2}) {
            oLigne l;
            l.jour = "05";
            l.mois = "03";
            l.annee = "2006";
            l.code = "Loisirs";
            l.debit = d;
            l.credit = "1,00";
            c->EcritOperation(l);
        }
        calcule();
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter g(&img);
            w()->DrawGraphDebit(g, 120, 140);
        }
        QImage blanc(400, 300, QImage::Format_RGB32);
        blanc.fill(Qt::white);
        QCOMPARE(img, blanc);
    }

    void camembertPartsHorsBornes()
    {
        // 30,00 and -10,00: a share of 150 % and one below zero. The first
        // slice stops at one turn, the negative row gets no slice and no
        // legend line.
        Compte *c = f->compte();
        c->ListOperation.videListe();
        const char *categories[] = {"Alimentation", "Loisirs"};
        const char *debits[] = {"30,00", "-10,00"};
        for (int i = 0; i < 2; ++i) {
            oLigne l;
            l.jour = "05";
            l.mois = "03";
            l.annee = "2006";
            l.code = QString::fromLatin1(categories[i]);
            l.debit = QString::fromLatin1(debits[i]);
            c->EcritOperation(l);
        }
        calcule();
        QCOMPARE(w()->TotalDebit, 20.0);
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter g(&img);
            g.setPen(Qt::black);
            w()->DrawGraphDebit(g, 120, 140);
        }
        for (double a = 0.3; a < 6.2; a += 0.5) {
            const QPoint p(120 + int(60 * std::cos(a)), 140 + int(60 * std::sin(a)));
            QCOMPARE(QColor(img.pixel(p)), QColor(Qt::red));
        }
        // Nothing on the second legend line (y - 80 + 15 = 75).
        for (int x = 270; x < 400; ++x)
            for (int y = 66; y < 78; ++y)
                QCOMPARE(QColor(img.pixel(x, y)), QColor(Qt::white));
    }

    // Legends in a darker shade of their slice's hue when the hue is pale,
    // never lighter than pure red, which stays as it is.
    void legendesLisibles_data()
    {
        QTest::addColumn<int>("tranche");
        for (int i = 0; i < 12; ++i)
            QTest::newRow(QByteArray::number(i)) << i;
    }
    void legendesLisibles()
    {
        QFETCH(int, tranche);
        auto lum = [](const QColor &c) {
            auto l = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * l(c.redF()) + 0.7152 * l(c.greenF()) + 0.0722 * l(c.blueF());
        };
        const QColor c = QColor::fromHsvF(float(WStatResult::Teinte(tranche, 11)), 1.0f, 1.0f);
        const QColor l = WStatResult::CouleurLegende(c);
        // At least the contrast of pure red on white paper (about 4 to 1).
        QVERIFY2((1.05 / (lum(l) + 0.05)) >= 3.99, qPrintable(l.name()));
        if (l.rgb() != c.rgb())
            QVERIFY(std::abs(l.hsvHueF() - c.hsvHueF()) < 0.01);
        if (tranche == 0)
            QCOMPARE(l.rgb(), QColor(Qt::red).rgb());
    }

    // Drawn: the third slice of three is yellow-green; its legend line is in
    // the darker shade, never in the slice's own pale colour.
    void legendeFoncee()
    {
        calcule();
        cat()->remplace({{"A", 1000}, {"B", 1000}, {"C", 1000}});
        w()->TotalDebit = 30.0;
        const QColor pale = QColor::fromHsvF(float(WStatResult::Teinte(2, 3)), 1.0f, 1.0f);
        const QColor foncee = WStatResult::CouleurLegende(pale);
        QVERIFY(foncee.rgb() != pale.rgb());
        QImage img(450, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter g(&img);
            g.setPen(Qt::black);
            w()->DrawGraphDebit(g, 120, 140);
        }
        // Text is smoothed: pixels near a colour count as that colour.
        auto pres = [](QRgb a, const QColor &b) {
            return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue()) < 24;
        };
        int nFoncee = 0, nPale = 0;
        // The third legend line: baseline 140 - 80 + 30.
        for (int x = 270; x < 450; ++x)
            for (int y = 80; y < 93; ++y) {
                nFoncee += pres(img.pixel(x, y), foncee);
                nPale += pres(img.pixel(x, y), pale);
            }
        QVERIFY(nFoncee > 10);
        QCOMPARE(nPale, 0);
        // The slice itself keeps its hue.
        const double a = (2.0 / 3.0 + 1.0 / 6.0) * 2 * M_PI;
        QCOMPARE(img.pixel(120 + int(60 * std::cos(a)), 140 + int(60 * std::sin(a))), pale.rgb());
    }

    // The pie reads the rows' cents and kinds: a category whose name opens
    // with "••" gets its slice, the total row none whatever its name.
    void camembertParGenre()
    {
        calcule();
        LigneStatistique total{QStringLiteral("Divers"), 1000};
        total.total = true;
        cat()->remplace({{QString::fromUtf8("••Epargne"), 500}, total, {QStringLiteral("Alimentation"), 500}});
        w()->TotalDebit = 10.0;
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter g(&img);
            w()->DrawGraphDebit(g, 120, 140);
        }
        const auto teinte = [&](double a) {
            return teinteA(img, QPoint(120 + int(60 * std::cos(a)), 140 + int(60 * std::sin(a))));
        };
        QVERIFY(std::abs(teinte(0.5 * M_PI) - 0.0) < 0.01);
        QVERIFY(std::abs(teinte(1.5 * M_PI) - WStatResult::Teinte(1, 3)) < 0.01);
    }

    // Sums a cent apart sort apart, however large.
    void triEnCentimes()
    {
        calcule();
        const qint64 max = std::numeric_limits<qint64>::max();
        cat()->remplace({{"a", max, max}, {"b", max - 1, max - 1}, {"c", -max, -max}, {"d", 1 - max, 1 - max}});
        for (int col : {1, 2}) {
            cat()->trie(col, 1);
            QCOMPARE(colonne(cat(), 0), (QStringList{"c", "d", "b", "a"}));
            cat()->trie(col, -1);
            QCOMPARE(colonne(cat(), 0), (QStringList{"a", "b", "d", "c"}));
            int resultat = 0;
            QVERIFY(cat()->CompareRows(1, 0, col, resultat));
            QCOMPARE(resultat, -1);
            QVERIFY(cat()->CompareRows(0, 1, col, resultat));
            QCOMPARE(resultat, 1);
        }
    }

    void choixDuGraphique()
    {
        calcule();
        QTest::mouseClick(w()->RadioBtnCredit(), Qt::LeftButton);
        QVERIFY(w()->RadioBtnCredit()->isChecked());
        QVERIFY(!w()->RadioBtnDebit()->isChecked());
        QTest::mouseClick(w()->RadioBtnDebit(), Qt::LeftButton);
        QVERIFY(w()->RadioBtnDebit()->isChecked());
        QVERIFY(!w()->RadioBtnCredit()->isChecked());
        QTest::mouseClick(w()->RadioBtnDebit(), Qt::LeftButton);
        QVERIFY(w()->RadioBtnDebit()->isChecked());
    }

    void tri()
    {
        calcule();
        // Debit ascending, as numbers; equal (empty) debits keep their order.
        w()->ListResultat_HeaderPressed(1);
        QCOMPARE(colonne(cat(), 1), (QStringList{"", "", m(46600), m(53400), m(100000)}));
        QCOMPARE(colonne(cat(), 0).mid(0, 2).first(), QStringLiteral("Logement"));
        // Pressed again: descending, equal rows still in their order.
        w()->ListResultat_HeaderPressed(1);
        QCOMPARE(colonne(cat(), 1), (QStringList{m(100000), m(53400), m(46600), "", ""}));
        QCOMPARE(colonne(cat(), 0).at(3), QStringLiteral("Logement"));
        // The budget column sorts as text.
        cat()->remplace({{"a", 0, 0, 900}, {"b", 0, 0, 1000}, {"c", 0, 0, 200}});
        w()->ListResultat_HeaderPressed(3);
        QCOMPARE(colonne(cat(), 3), (QStringList{"10,00", "2,00", "9,00"}));
        int resultat = 0;
        QVERIFY(!cat()->CompareRows(0, 1, 3, resultat));
        QVERIFY(cat()->CompareRows(0, 1, 1, resultat));
        QCOMPARE(resultat, -1);   // equal values answer -1
    }

    void rayures()
    {
        calcule();
        QTableView *v = w()->ListResultat();
        selectionne(v, {1, 3});
        QCOMPARE(WStatResult::CellBackgroundPaint(v, 0), 0xE6E6E6);
        QCOMPARE(WStatResult::CellBackgroundPaint(v, 1), -1);      // first selected: no fill
        QCOMPARE(WStatResult::CellBackgroundPaint(v, 2), 0xE6E6E6);
        QCOMPARE(WStatResult::CellBackgroundPaint(v, 3), 0xFFFFFF);
        QCOMPARE(WStatResult::CellBackgroundPaint(v, 5), -1);      // under the last row
    }

    // Every selected row looks selected, not only the first: the user sees
    // each row that Copy takes. The rows left unselected keep their stripes.
    void lignesChoisiesVisibles()
    {
        calcule();
        QTableView *v = w()->ListResultat();
        selectionne(v, {1, 3});
        const QImage img = v->viewport()->grab().toImage();
        // Inside the budget column, which is empty on rows 1 to 3, away from
        // the grid lines.
        auto teinte = [&](int row) {
            const QRect r = v->visualRect(v->model()->index(row, 3));
            return QColor(img.pixel(r.left() + 5, r.center().y()));
        };
        QCOMPARE(teinte(2), QColor(QRgb(0xE6E6E6)));
        QVERIFY(teinte(1) != QColor(Qt::white) && teinte(1) != QColor(QRgb(0xE6E6E6)));
        QCOMPARE(teinte(3), teinte(1));
        capture("deux-lignes-choisies");
    }

    void copie()
    {
        calcule();
        QTableView *v = w()->ListResultat();
        selectionne(v, {0, 3});
        w()->_EditCopy_Action();
        const QString attendu = QStringLiteral("Alimentation\t") + m(53400) + "\t\r"
                                + cat()->cellule(3, 0) + "\t\t" + m(150000) + "\r";
        QCOMPARE(QApplication::clipboard()->text(), attendu);
        // The total row is left out by what it is, wherever a sort put it.
        w()->ListResultat_HeaderPressed(1);
        w()->ListResultat_HeaderPressed(1);
        QCOMPARE(cat()->genre(0), TableStat::Total);
        selectionne(v, {0});
        QCOMPARE(w()->texteCopie(), QString());
        selectionne(v, {0, 4});
        QCOMPARE(cat()->genre(4), TableStat::AutresCodes);
        QCOMPARE(w()->texteCopie(), cat()->cellule(4, 0) + "\t\t" + m(150000) + "\r");
        v->clearSelection();
        QApplication::clipboard()->setText(QStringLiteral("avant"));
        w()->_EditCopy_Action();
        QCOMPARE(QApplication::clipboard()->text(), QString());
    }

    void detail()
    {
        calcule();
        QList<QStringList> ouverts;
        WStatResult::ouvreDetail() = [&](Fenetre1 *c, int a, int b, const QString &cat) {
            ouverts << QStringList{c == f ? "f" : "?", QString::number(a), QString::number(b), cat};
        };
        QTableView *v = w()->ListResultat();
        // A row of the nature table does not enable "Detail".
        selectionne(w()->ListResultatType(), {0});
        QVERIFY(!w()->BtnDetail()->isEnabled());
        selectionne(v, {1});
        QVERIFY(w()->BtnDetail()->isEnabled());
        QTest::mouseClick(w()->BtnDetail(), Qt::LeftButton);
        QCOMPARE(ouverts, (QList<QStringList>{{"f", "2", "5", "Loisirs"}}));

        // Other codes and total: an error with the button; with a
        // double-click, nothing for the total, the English message for
        // other codes.
        selectionne(v, {3});
        w()->BtnDetail_Action();
        selectionne(v, {4});
        w()->BtnDetail_Action();
        w()->ListResultat_DoubleClick();
        selectionne(v, {3});
        w()->ListResultat_DoubleClick();
        QCOMPARE(Interaction::erreursAffichees(),
                 (QStringList{"Une erreur s'est produite.", "Une erreur s'est produite.",
                              "The details of this line is not available"}));
        QCOMPARE(ouverts.size(), 1);
        v->clearSelection();
        QVERIFY(!w()->BtnDetail()->isEnabled());
        w()->ListResultat_DoubleClick();
        QCOMPARE(ouverts.size(), 1);

        // Operations deleted since: the range stops at the list's end.
        f->compte()->ListOperation.supprimeLigne(5);
        f->compte()->ListOperation.supprimeLigne(4);
        f->compte()->ListOperation.supprimeLigne(3);
        selectionne(v, {0});
        w()->ListResultat_DoubleClick();
        QCOMPARE(ouverts.last(), (QStringList{"f", "2", "3", "Alimentation"}));
    }

    // A refused period after an accepted one: the chart is painted again
    // (with nothing on it) and "Detail" goes off with the rows it acted on.
    void periodeRefuseeEffaceGraphiqueEtDetail()
    {
        calcule();
        selectionne(w()->ListResultat(), {1});
        QVERIFY(w()->BtnDetail()->isEnabled());
        QCoreApplication::processEvents();
        struct Peintures : QObject {
            int n = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } peintures;
        w()->Graphique()->installEventFilter(&peintures);
        calcule("1/5/2006", "31/5/2006");
        QTRY_COMPARE(Interaction::erreursAffichees(),
                     QStringList{"Les dates de debut et fin de recherche sont illogiques"});
        QVERIFY(!w()->BtnDetail()->isEnabled());
        QTRY_VERIFY(peintures.n > 0);
        // What that paint draws: the backdrop alone, no slice and no legend.
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter g(&img);
            w()->Graphique_Paint(g);
        }
        QImage blanc(400, 300, QImage::Format_RGB32);
        blanc.fill(Qt::white);
        QCOMPARE(img, blanc);
        w()->Graphique()->removeEventFilter(&peintures);
    }

    void fenetreDuCompteFermee()
    {
        const QString chemin = dossier.filePath(QStringLiteral("ferme.tra"));
        f->myFile = chemin;
        calcule();
        int ouverts = 0;
        WStatResult::ouvreDetail() = [&](Fenetre1 *, int, int, const QString &) { ++ouverts; };
        delete f;
        QVERIFY(!w()->pCompte);
        selectionne(w()->ListResultat(), {0});
        w()->BtnDetail_Action();
        w()->ListResultat_DoubleClick();
        w()->_FileSave_Action();
        imprime(w(), dossier.filePath(QStringLiteral("ferme.pdf")));
        QCOMPARE(ouverts, 0);
        QVERIFY(!QFile::exists(chemin));
        QVERIFY(!QFile::exists(dossier.filePath(QStringLiteral("ferme.pdf"))));
        QVERIFY(Interaction::erreursAffichees().isEmpty());
    }

    void menus()
    {
        const QString chemin = dossier.filePath(QStringLiteral("menus.tra"));
        f->myFile = chemin;
        f->compte()->bmodif = true;
        calcule();
        for (const char *nom : {"EditCopy", "FileFermer", "FileSave", "FilePrint"})
            QVERIFY(Menu::aUnGestionnaire(w(), QString::fromLatin1(nom)));
        w()->Event_EnableMenuItems();
        QVERIFY(Menu::item("FileSave")->isEnabled());
        QVERIFY(Menu::item("FilePrint")->isEnabled());
        QVERIFY(Menu::item("EditCopy")->isEnabled());
        w()->_FileSave_Action();
        QVERIFY(QFile::exists(chemin));
        QVERIFY(!f->compte()->bmodif);
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        QVERIFY(w()->_FilePrint_Action());
        QCOMPARE(Interaction::questionsPosees(), QStringList{"Imprimer"});
        QPointer<WStatResult> p = w();
        p->_FileFermer_Action();
        QTRY_VERIFY(!p);
    }

    // With no printer the report is a PDF file: the dialog proposes one beside
    // the account, named after the window, never a bare folder.
    void pdfPropose()
    {
        f->myFile = dossier.filePath(QStringLiteral("compte.tra"));
        calcule();
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString());
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        w()->Print(&p);
        QCOMPARE(p.outputFileName(), dossier.filePath(QStringLiteral("Statistiques.pdf")));
    }

    // What a window proposed goes with it: a later window, printing on a
    // printer that stands where the earlier one stood, takes the name found
    // there for the user's and leaves it, as it leaves any name it did not
    // propose itself.
    void pdfProposeGardeParSaFenetre()
    {
        const QString propose = dossier.filePath(QStringLiteral("Statistiques.pdf"));
        std::optional<QPrinter> p;
        p.emplace(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        f->myFile = dossier.filePath(QStringLiteral("compte.tra"));
        calcule();
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        w()->Print(&*p);
        QCOMPARE(p->outputFileName(), propose);

        delete WStatResult::existant();
        QPrinter *avant = &*p;
        p.reset();
        p.emplace(QPrinter::HighResolution);
        QCOMPARE(&*p, avant);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(propose);
        QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("autre")));
        f->myFile = dossier.filePath(QStringLiteral("autre/compte.tra"));
        calcule();
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        w()->Print(&*p);
        QCOMPARE(p->outputFileName(), propose);
        // This window's own proposal is made afresh at its next print.
        p->setOutputFileName(QString());
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        w()->Print(&*p);
        QCOMPARE(p->outputFileName(), dossier.filePath(QStringLiteral("autre/Statistiques.pdf")));
        f->myFile = dossier.filePath(QStringLiteral("compte.tra"));
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        w()->Print(&*p);
        QCOMPARE(p->outputFileName(), propose);
    }

    // The file name typed in the print dialog is the one proposed at the
    // window's next print, as in the account window and the detail, until
    // the window shows another account's statistics; the dialog answered as
    // a person does, by its name field and its buttons.
    void nomTapeProposeAuTirageSuivant()
    {
        f->myFile = dossier.filePath(QStringLiteral("compte.tra"));
        calcule();
        w()->PageSetup()->setOutputFormat(QPrinter::PdfFormat);
        const QString tape = dossier.filePath(QStringLiteral("mes-statistiques.pdf"));
        QString propose;
        QString propose2;
        const bool vu = repondAuDialogueImpression([&] { w()->_FilePrint_Action(); }, [&](QPrintDialog *d) {
            auto *nom = d->findChild<QLineEdit *>(QStringLiteral("filename"));
            propose = nom ? nom->text() : QStringLiteral("(no name field)");
            if (nom) {
                nom->clear();
                QTest::keyClicks(nom, tape);
            }
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(vu);
        QCOMPARE(propose, dossier.filePath(QStringLiteral("Statistiques.pdf")));
        QTRY_VERIFY(QFile::exists(tape));
        const bool vu2 = repondAuDialogueImpression([&] { w()->_FilePrint_Action(); }, [&](QPrintDialog *d) {
            auto *nom = d->findChild<QLineEdit *>(QStringLiteral("filename"));
            propose2 = nom ? nom->text() : QStringLiteral("(no name field)");
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        });
        QVERIFY(vu2);
        QCOMPARE(propose2, tape);

        // Another account's statistics: its own file is proposed, beside it.
        QVERIFY(QDir(dossier.path()).mkpath(QStringLiteral("autre")));
        Fenetre1 autre;
        autre.myFile = dossier.filePath(QStringLiteral("autre/compte.tra"));
        remplit(&autre);
        w()->Get(&autre);
        w()->PageSetup()->setOutputFormat(QPrinter::PdfFormat);
        QString propose3;
        QVERIFY(repondAuDialogueImpression([&] { w()->_FilePrint_Action(); }, [&](QPrintDialog *d) {
            auto *nom = d->findChild<QLineEdit *>(QStringLiteral("filename"));
            propose3 = nom ? nom->text() : QStringLiteral("(no name field)");
            d->reject();
        }));
        QCOMPARE(propose3, dossier.filePath(QStringLiteral("autre/Statistiques.pdf")));
        delete WStatResult::existant();
        autre.compte()->bmodif = false;
    }

    void separateurEtTaille()
    {
        calcule();
        QWidget *barre = w()->Canvas1();
        w()->Canvas1_MouseDown(5, 4);
        w()->Canvas1_MouseDrag(5, 54);
        QCOMPARE(barre->y(), 181);
        QCOMPARE(w()->ListResultat()->height(), 140);
        QCOMPARE(w()->Graphique()->y(), 191);
        QCOMPARE(w()->Graphique()->height(), 283);
        QCOMPARE(w()->RadioBtnDebit()->mapTo(w()->Graphique(), QPoint()).y(), 17);
        // Higher window: the chart and the nature table grow downwards.
        w()->resize(w()->width(), w()->height() + 100);
        QCOMPARE(w()->centralWidget()->height(), 605);
        QCOMPARE(w()->Graphique()->height(), 383);
        QCOMPARE(w()->ListResultatType()->height(), 531);
        QCOMPARE(barre->y(), 181);
        // The bar never takes the table or the chart away.
        w()->Canvas1_MouseDown(5, 0);
        w()->Canvas1_MouseDrag(5, -1000);
        QVERIFY(w()->ListResultat()->height() > 0);
        w()->Canvas1_MouseDrag(5, 5000);
        QVERIFY(w()->Graphique()->height() > 0);
    }

    void impression_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("onglet");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("categories, debit")
            << "fr_FR" << 0 << false
            << QStringList{"Statistiques", "14/12/2026", "Page 1", "Debit", "53,4 % - Alimentation",
                           "46,6 % - Loisirs", "Categories", "Debit Reel", "Credit Reel", "Debit Budget",
                           "Alimentation", "534,00", "98,63", "1 505,00", "••Total"}
            << QStringList{"Credit Budgete", "Type", "Virement"};
        QTest::newRow("point locale")
            << "en_US" << 0 << false
            << QStringList{"53.4 % - Alimentation", "46.6 % - Loisirs", "534.00", "1,505.00"}
            << QStringList{"53,4"};
        QTest::newRow("categories, credit")
            << "fr_FR" << 0 << true
            << QStringList{"Credit", "99,7 % - • Autres Codes", "00,3 % - Loisirs"}
            << QStringList{"Alimentation\n"};
        QTest::newRow("natures")
            << "fr_FR" << 1 << false
            << QStringList{"Statistiques", "Page 1", "Type", "Debit", "Credit", "Cheque", "Carte", "Virement",
                           "466,00", "1 500,00"}
            << QStringList{"%", "Categories", "Alimentation"};
    }
    void impression()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        remplit();
        QFETCH(int, onglet);
        QFETCH(bool, credit);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        calcule();
        w()->TabPanel2()->setCurrentIndex(onglet);
        if (credit)
            w()->RadioBtnCredit_Action();
        const QString pdf = dossier.filePath(QStringLiteral("stat%1%2%3.pdf").arg(onglet).arg(credit).arg(locale));
        imprime(w(), pdf);
        const QString texte = pdfEnTexte(pdf).replace(QChar(0x202F), QLatin1Char(' '));
        QVERIFY2(!texte.isEmpty(), "pdftotext gave nothing");
        for (const QString &s : present)
            QVERIFY2(texte.contains(s), qPrintable(s + " missing in:\n" + texte));
        for (const QString &s : absent)
            QVERIFY2(!texte.contains(s), qPrintable(s + " found in:\n" + texte));
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        if (!qEnvironmentVariableIsEmpty("TRESORIA_CAPTURES"))
            QFile::copy(pdf, qEnvironmentVariable("TRESORIA_CAPTURES") + QFileInfo(pdf).fileName().prepend('/'));
    }

    // A category name too long for the page ends its printed legend in an
    // ellipsis before the right edge instead of running off the paper.
    void legendeLongue()
    {
        const QString longue = QStringLiteral("Loisirs") + QString(120, QLatin1Char('x'));
        gCategories[1] = longue;
        oLigne l;
        l.jour = QStringLiteral("16");
        l.mois = QStringLiteral("3");
        l.annee = QStringLiteral("2006");
        l.nature = QStringLiteral("Carte");
        l.code = longue;
        l.debit = m(10000);
        f->compte()->EcritOperation(l);
        calcule();
        capture(QStringLiteral("legendeLongue"));
        const QString pdf = dossier.filePath(QStringLiteral("longue.pdf"));
        imprime(w(), pdf);
        const QString texte = pdfEnTexte(pdf);
        const qsizetype debut = texte.indexOf(QStringLiteral("% - Loisirsxxx"));
        QVERIFY2(debut >= 0, qPrintable(texte));
        const QString legende = texte.mid(debut, texte.indexOf(QLatin1Char('\n'), debut) - debut).trimmed();
        QVERIFY2(legende.endsWith(QChar(0x2026)), qPrintable(legende));
        if (!qEnvironmentVariableIsEmpty("TRESORIA_CAPTURES"))
            QFile::copy(pdf, qEnvironmentVariable("TRESORIA_CAPTURES") + QStringLiteral("/longue.pdf"));
    }

    void impressionSurPlusieursPages()
    {
        // Enough natures for three pages; pages 2 to 2 alone reach the paper,
        // on the first sheet, with their header and heading.
        gNatures.clear();
        for (int i = 0; i < 150; ++i)
            gNatures << QStringLiteral("Nature%1").arg(i, 3, 10, QLatin1Char('0'));
        gNbNatures = 150;
        calcule();
        w()->TabPanel2()->setCurrentIndex(1);
        const QString tout = dossier.filePath(QStringLiteral("tout.pdf"));
        imprime(w(), tout);
        const QString t = pdfEnTexte(tout);
        QVERIFY(t.contains(QStringLiteral("Page 2")));
        QVERIFY(t.contains(QStringLiteral("Nature000")));
        QVERIFY(t.contains(QStringLiteral("Nature149")));
        QCOMPARE(t.count(QStringLiteral("Type")), t.count(QStringLiteral("Statistiques")));

        const QString page2 = dossier.filePath(QStringLiteral("page2.pdf"));
        imprime(w(), page2, QStringLiteral("Imprimer 2-2"));
        const QString t2 = pdfEnTexte(page2);
        QVERIFY(t2.contains(QStringLiteral("Page 2")));
        QVERIFY(!t2.contains(QStringLiteral("Page 1")));
        QVERIFY(!t2.contains(QStringLiteral("Page 3")));
        QVERIFY(!t2.contains(QStringLiteral("Nature000")));
        QCOMPARE(t2.count(QChar('\f')), 1);   // one sheet

        // Cancelled: nothing printed.
        const QString rien = dossier.filePath(QStringLiteral("rien.pdf"));
        imprime(w(), rien, QStringLiteral("Annuler"));
        QVERIFY(!QFile::exists(rien));
    }
};

// The offscreen platform's own screen; the others are tried in copies of
// this program (tientSurLEcran).
TRESORIA_TEST_MAIN_SUR_ECRAN(TestWStatResult, 800, 600)
#include "test_wstatresult.moc"
