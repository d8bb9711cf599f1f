// Under a dark theme (light text on dark backgrounds), every text the
// program writes on a background of its own (the rows' colours, the account
// window's white, the charts' paper) stands out on it, and a text on the
// theme's own background keeps the theme's colour. Measured on the windows'
// pixels as they are painted, by the contrast ratio of relative luminance
// (3 to 1 at least: dark grey text on white is about 5, light grey 1.3).
#include "capplication.h"
#include "compte.h"
#include "detailstat.h"
#include "dialstat.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "oligne.h"
#include "controlespreferences.h"
#include "preferences.h"
#include "reglages.h"
#include "wSaisie.h"
#include "wbudget.h"
#include "wstatresult.h"
#include "zonestat.h"

#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

double luminance(QRgb c)
{
    auto lineaire = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(qRed(c)) + 0.7152 * lineaire(qGreen(c)) + 0.0722 * lineaire(qBlue(c));
}

double contraste(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// How far the text in a part of a picture stands from its background: the
// background is the colour most of the part's pixels have, the text the
// pixel farthest from it. 1 when the part holds nothing but its background.
double contrasteDuTexte(const QImage &image, const QRect &zone)
{
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    // Grabs are made at the screen's pixel ratio; zones are in widget pixels.
    const qreal dpr = im.devicePixelRatio();
    const QRect r = QRect(zone.topLeft() * dpr, zone.size() * dpr).intersected(im.rect());
    QHash<QRgb, int> nombres;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++nombres[im.pixel(x, y)];
    QRgb fond = 0;
    int plus = -1;
    for (auto i = nombres.cbegin(); i != nombres.cend(); ++i)
        if (i.value() > plus) {
            plus = i.value();
            fond = i.key();
        }
    double meilleur = 1.0;
    for (auto i = nombres.cbegin(); i != nombres.cend(); ++i)
        meilleur = qMax(meilleur, contraste(i.key(), fond));
    return meilleur;
}

// How far a text drawn on a mottled paper stands from the darkest of the
// paper under it: `dessin` is the part as painted, `papier` the same part
// with nothing drawn on it. The text's colour is that of its pixels (those
// the drawing changed) that stands farthest from that darkest paper.
double contrasteSurLePapier(const QImage &dessin, const QImage &papier, const QRect &zone)
{
    const QImage d = dessin.convertToFormat(QImage::Format_RGB32);
    const QImage p = papier.convertToFormat(QImage::Format_RGB32);
    const QRect r = zone.intersected(d.rect()).intersected(p.rect());
    QRgb sombre = qRgb(255, 255, 255);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (luminance(p.pixel(x, y)) < luminance(sombre))
                sombre = p.pixel(x, y);
    double meilleur = 1.0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (d.pixel(x, y) != p.pixel(x, y))
                meilleur = qMax(meilleur, contraste(d.pixel(x, y), sombre));
    return meilleur;
}

// A cell of a list as painted, less its edges (grid lines, focus frame).
double contrasteCellule(QTableView *v, int row, int col)
{
    const QRect r = v->visualRect(v->model()->index(row, col)).adjusted(2, 1, -2, -1);
    return contrasteDuTexte(v->viewport()->grab().toImage(), r);
}

// Screenshots for a person to look at, when asked for.
void capture(QWidget *w, const QString &prefixe = QString())
{
    if (qEnvironmentVariableIsEmpty("TRESORIA_CAPTURES"))
        return;
    QString nom = prefixe + QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        nom += QLatin1Char('-') + QString::fromUtf8(QTest::currentDataTag()).remove(QLatin1Char(','));
    nom.replace(QLatin1Char(' '), QLatin1Char('_'));
    w->grab().save(qEnvironmentVariable("TRESORIA_CAPTURES") + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

// Light text on dark grounds, as the dark themes of the desktops have it.
QPalette paletteSombre()
{
    QPalette p;
    const QColor fond(45, 45, 48);
    const QColor texte(225, 225, 225);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase, QPalette::ToolTipBase})
        p.setColor(role, fond);
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                      QPalette::BrightText, QPalette::PlaceholderText})
        p.setColor(role, texte);
    p.setColor(QPalette::Highlight, QColor(60, 110, 180));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(90, 90, 95));
    p.setColor(QPalette::Midlight, QColor(70, 70, 75));
    p.setColor(QPalette::Mid, QColor(40, 40, 42));
    p.setColor(QPalette::Dark, QColor(20, 20, 22));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

oLigne operation(const QString &jour, const QString &mois, const QString &marque, const QString &libelle,
                 const QString &debit, const QString &credit)
{
    oLigne l;
    l.jour = jour;
    l.mois = mois;
    l.annee = QStringLiteral("2026");
    l.pointage = marque;
    l.nature = QStringLiteral("Carte");
    l.description = libelle;
    l.code = QStringLiteral("Alimentation");
    l.debit = debit;
    l.credit = credit;
    return l;
}

} // namespace

class TestThemeSombre : public QObject
{
    Q_OBJECT

    QPointer<Fenetre1> m_compte;

    // A colour of the settings chosen as a person does, through the
    // preferences window's colour square (the picker's answer scripted).
    void choisitCouleur(const QString &carre, const QString &couleur)
    {
        QVERIFY(Menu::choisit(QStringLiteral("OptPrefs"), m_compte.data()));
        Preferences *p = Preferences::instance();
        QTRY_VERIFY(p->isVisible());
        p->TabPanel1()->setCurrentIndex(3);
        auto *rect = p->findChild<QWidget *>(carre);
        QVERIFY(rect);
        QTRY_VERIFY(rect->isVisible());
        Interaction::pousseReponse(couleur);
        QTest::mouseClick(rect, Qt::LeftButton);
        capture(p, QStringLiteral("preferences-"));
        QTest::mouseClick(p->ButtonOK(), Qt::LeftButton);
        QTRY_VERIFY(!p->isVisible());
    }

    // The statistics of the spring through the account's menu and the
    // period sheet's OK.
    WStatResult *ouvreStatistiques()
    {
        gStatJourDebut = QStringLiteral("1");
        gStatMoisDebut = QStringLiteral("1");
        gStatAnneeDebut = QStringLiteral("2026");
        gStatJourFin = QStringLiteral("30");
        gStatMoisFin = QStringLiteral("6");
        gStatAnneeFin = QStringLiteral("2026");
        if (!Menu::choisit(QStringLiteral("CalculStatistiques"), m_compte.data()) || !DialStat::existant())
            return nullptr;
        QTest::mouseClick(DialStat::existant()->PushButton1(), Qt::LeftButton);
        WStatResult *w = WStatResult::existant();
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Horloge::fixe(QDate(2026, 6, 20));
        Interaction::installeBip([] {});
        QApplication::setPalette(paletteSombre());
        App()->demarre({});
        QTRY_VERIFY(App()->fenetreMenu()->isVisible());
    }

    void init()
    {
        Interaction::videReponses();
        InitialiseReglages();
        InstalleReglagesParDefaut();
        gCategories = QStringList{"Alimentation", "Loisirs"};
        gNbCategories = 2;
        QVERIFY(Menu::choisit(QStringLiteral("FileNew"), App()->fenetreMenu()));
        QCOMPARE(Capplication::fenetresCompte().size(), 1);
        m_compte = Capplication::fenetresCompte().first();
        Compte *c = m_compte->compte();
        // In the list's order: a debit, a credit, a row ticked in this
        // session ("x"), a row with both amounts.
        for (oLigne o : {operation("02", "03", " ", "Boulangerie", "12,50", ""),
                                operation("05", "03", " ", "Salaire", "", "1 500,00"),
                                operation("08", "04", "x", "Pharmacie", "23,10", ""),
                                operation("11", "05", " ", "Echange", "10,00", "10,00")})
            c->EcritOperation(o);
        c->CalcSolde();
        m_compte->setListIndex(-1);
        QVERIFY(QTest::qWaitForWindowExposed(m_compte));
    }

    void cleanup()
    {
        Interaction::videReponses();
        delete DetailStat::existant();
        delete WStatResult::existant();
        delete WBudget::existante();
        if (ErreurWindow::existe())
            ErreurWindow::instance()->hide();
        for (Fenetre1 *f : Capplication::fenetresCompte()) {
            f->compte()->bmodif = false;
            f->close();
        }
        QTRY_VERIFY(Capplication::fenetresCompte().isEmpty());
        QTRY_VERIFY(!m_compte);
    }

    // The rows of the lists that paint their own colours, text and amount
    // cells: on the default white and stripes, and on a dark colour of the
    // settings (white text there). The account list also has its ticked row
    // (red) and a row with both amounts; the detail is opened from the
    // statistics' Detail button.
    void lignesDesListes_data()
    {
        QTest::addColumn<QString>("vue");
        QTest::addColumn<QString>("carre");
        QTest::addColumn<QString>("couleur");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("colonne");
        const QString blanc;
        const QString debit = QStringLiteral("RectDebit");
        const QString paires = QStringLiteral("RectPaires");
        QTest::newRow("compte, debit, libelle") << "compte" << blanc << blanc << 0 << 3;
        QTest::newRow("compte, debit, date") << "compte" << blanc << blanc << 0 << 1;
        QTest::newRow("compte, debit, montant") << "compte" << blanc << blanc << 0 << 5;
        QTest::newRow("compte, credit, montant") << "compte" << blanc << blanc << 1 << 6;
        QTest::newRow("compte, credit, solde") << "compte" << blanc << blanc << 1 << 7;
        QTest::newRow("compte, cochee, libelle") << "compte" << blanc << blanc << 2 << 3;
        // The ticked row's red on row colours it would not read on.
        const QString pointees = QStringLiteral("RectPointees");
        QTest::newRow("compte, cochee rose, libelle") << "compte" << debit << "#FF8080" << 2 << 3;
        QTest::newRow("compte, cochee rose, montant") << "compte" << debit << "#FF8080" << 2 << 5;
        QTest::newRow("compte, cochee vert fonce, libelle") << "compte" << pointees << "#004400" << 2 << 3;
        QTest::newRow("compte, cochee vert fonce, montant") << "compte" << pointees << "#004400" << 2 << 5;
        QTest::newRow("compte, cochee gris moyen, libelle") << "compte" << pointees << "#808080" << 2 << 3;
        QTest::newRow("compte, cochee debit sombre, libelle") << "compte" << debit << "#202050" << 2 << 3;
        QTest::newRow("compte, deux montants, solde") << "compte" << blanc << blanc << 3 << 7;
        QTest::newRow("compte, debit sombre, libelle") << "compte" << debit << "#202050" << 0 << 3;
        QTest::newRow("compte, debit sombre, montant") << "compte" << debit << "#202050" << 0 << 5;
        QTest::newRow("statistiques, paire, nom") << "statistiques" << blanc << blanc << 0 << 0;
        QTest::newRow("statistiques, paire, montant") << "statistiques" << blanc << blanc << 0 << 1;
        QTest::newRow("statistiques, impaire, nom") << "statistiques" << blanc << blanc << 1 << 0;
        QTest::newRow("statistiques, paires sombres, nom") << "statistiques" << paires << "#303030" << 0 << 0;
        QTest::newRow("statistiques, paires sombres, montant") << "statistiques" << paires << "#303030" << 0 << 1;
        QTest::newRow("detail, debit, libelle") << "detail" << blanc << blanc << 0 << 3;
        QTest::newRow("detail, credit, montant") << "detail" << blanc << blanc << 1 << 5;
        QTest::newRow("detail, debit, solde") << "detail" << blanc << blanc << 0 << 6;
        QTest::newRow("detail, debit sombre, libelle") << "detail" << debit << "#202050" << 0 << 3;
        QTest::newRow("detail, debit sombre, montant") << "detail" << debit << "#202050" << 0 << 4;
    }
    void lignesDesListes()
    {
        QFETCH(QString, vue);
        QFETCH(QString, carre);
        QFETCH(QString, couleur);
        QFETCH(int, ligne);
        QFETCH(int, colonne);
        if (!carre.isEmpty())
            choisitCouleur(carre, couleur);
        if (QTest::currentTestFailed())
            return;
        QTableView *v = m_compte->ListOperation();
        if (vue != QLatin1String("compte")) {
            WStatResult *w = ouvreStatistiques();
            QVERIFY(w);
            v = w->ListResultat();
            if (vue == QLatin1String("detail")) {
                const QPoint premiere = v->visualRect(v->model()->index(0, 0)).center();
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, premiere);
                QTest::mouseClick(w->BtnDetail(), Qt::LeftButton);
                QVERIFY(DetailStat::existant());
                QVERIFY(QTest::qWaitForWindowExposed(DetailStat::existant()));
                v = DetailStat::existant()->ListOpSel();
            }
        }
        v->clearSelection();
        capture(v->window());
        const double c = contrasteCellule(v, ligne, colonne);
        QVERIFY2(c >= 3.0, qPrintable(QString::number(c)));
    }

    // The labels written straight on the account window's white.
    void etiquettesDuCompte_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("solde initial") << "StaticText2";
        QTest::newRow("solde banque") << "StaticText3";
    }
    void etiquettesDuCompte()
    {
        QFETCH(QString, nom);
        auto *l = m_compte->findChild<QLabel *>(nom);
        QVERIFY(l);
        const double c = contrasteDuTexte(l->parentWidget()->grab().toImage(), l->geometry());
        QVERIFY2(c >= 3.0, qPrintable(QString::number(c)));
    }

    // The chart's captions on its paper.
    void legendesDesStatistiques()
    {
        WStatResult *w = ouvreStatistiques();
        QVERIFY(w);
        const QImage image = w->Graphique()->grab().toImage();
        // The caption of the chart's choice, right of its round button.
        QRadioButton *choix = w->RadioBtnDebit();
        const int indicateur = choix->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, choix)
                               + choix->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, choix);
        const QRect legende = choix->geometry().adjusted(indicateur, 0, 0, 0);
        double c = contrasteDuTexte(image, legende);
        QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("choix %1").arg(c)));
        // The group's title, without its frame.
        QGroupBox *groupe = w->GroupBox1();
        QStyleOptionGroupBox o;
        o.initFrom(groupe);
        o.text = groupe->title();
        o.textAlignment = groupe->alignment();
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        o.lineWidth = 1;
        const QRect titre =
            groupe->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, groupe);
        c = contrasteDuTexte(image, titre.translated(groupe->pos()));
        QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("groupe %1").arg(c)));
    }

    // The pie's legends, each in a shade of its slice's hue, on the chart's
    // mottled paper, down to its darkest mottle under the line: one category
    // of every hue's kind (red, the pale yellows and greens, cyan, blue...).
    void legendesDuCamembert_data()
    {
        QTest::addColumn<int>("legende");
        for (int i = 0; i < 7; ++i)
            QTest::newRow(qPrintable(QStringLiteral("part %1").arg(i + 1))) << i;
    }
    void legendesDuCamembert()
    {
        QFETCH(int, legende);
        gCategories = QStringList{QStringLiteral("Alimentation")};
        Compte *c = m_compte->compte();
        for (int i = 0; i < 6; ++i) {
            gCategories << QStringLiteral("Categorie %1").arg(i + 1);
            oLigne o = operation(QStringLiteral("%1").arg(12 + i), "03", " ", "Achat", QStringLiteral("%1,00").arg(10 + i), "");
            o.code = gCategories.last();
            c->EcritOperation(o);
        }
        gNbCategories = int(gCategories.size());
        c->CalcSolde();
        WStatResult *w = ouvreStatistiques();
        QVERIFY(w);
        capture(w);
        // The paper alone, as it lies under the legends.
        auto *graphique = qobject_cast<ZoneStat *>(w->Graphique());
        QVERIFY(graphique);
        const QImage dessin = graphique->grab().toImage();
        const auto peint = graphique->peint;
        graphique->peint = nullptr;
        const QImage papier = graphique->grab().toImage();
        graphique->peint = peint;
        // Legend lines stand 15 pixels apart from the baseline 60, right of
        // the pie: the zone holds one line's letters down to its baseline.
        const int ligne = 60 + 15 * legende;
        const double contraste = contrasteSurLePapier(dessin, papier, QRect(270, ligne - 10, 330, 11));
        QVERIFY2(contraste >= 3.0, qPrintable(QString::number(contraste)));
    }

    // The budget graph's legends, each in a shade of its curve's colour,
    // on the paper.
    void budget_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("largeur");
        QTest::newRow("objectif") << 65 << 60;
        QTest::newRow("solde mensuel") << 220 << 100;
        QTest::newRow("moyenne progressive") << 420 << 130;
    }
    void budget()
    {
        QFETCH(int, x);
        QFETCH(int, largeur);
        QVERIFY(Menu::choisit(QStringLiteral("CalculBudget"), m_compte.data()));
        WBudget *b = WBudget::existante();
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b));
        capture(b);
        const QImage image = b->graphique()->grab().toImage();
        // The legends stand on the baseline 13; the curves' samples end at x - 5.
        const double c = contrasteDuTexte(image, QRect(x, 1, largeur, 15));
        QVERIFY2(c >= 3.0, qPrintable(QString::number(c)));
    }

    // A message on the theme's own background keeps the theme's text colour.
    void messageDErreur()
    {
        m_compte->Boutonsaisie()->click();
        wSaisie *s = m_compte->myWsaisie;
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->FieldJour()->selectAll();
        QTest::keyClicks(s->FieldJour(), QStringLiteral("45"));
        QTest::mouseClick(s->BouttonOK(), Qt::LeftButton);
        QTRY_VERIFY(ErreurWindow::existe() && ErreurWindow::instance()->isVisible());
        ErreurWindow *e = ErreurWindow::instance();
        QLabel *message = e->STerreur();
        QVERIFY(!message->text().isEmpty());
        capture(e);
        const double c = contrasteDuTexte(e->grab().toImage(), message->geometry());
        QVERIFY2(c >= 3.0, qPrintable(QString::number(c)));
        e->hide();
    }
};

int main(int argc, char **argv)
{
    // Settings go to a folder of the test's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    InitialiseReglages();
    Capplication app(argc, argv);
    TestThemeSombre t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_themesombre.moc"
