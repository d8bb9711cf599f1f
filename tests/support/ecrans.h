#pragma once
// A headless screen of a chosen size. Qt's offscreen platform reads its
// screens from a file named in QT_QPA_PLATFORM when the application is
// made, so a test program chooses its screen in main(), and a case that
// needs another screen runs in a copy of the program started on it:
//
//   TRESORIA_TEST_MAIN_SUR_ECRAN(TestX, 1280, 800) // in place of QTEST_MAIN
//
//   // in a test function: this row again, in a program on an 800 x 600 screen
//   if (!EcransDeTest::surUnAutreEcran()) {
//       const EcransDeTest::Resultat r = EcransDeTest::relance(QSize(800, 600));
//       QVERIFY2(r.ok, r.sortie.constData());
//       return;
//   }
//
// Another platform than offscreen (a real display) is left as it is.
#include <QByteArray>
#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QtTest>

namespace EcransDeTest {

inline constexpr const char *kVariable = "TRESORIA_TEST_ECRAN";

// Whether this program was started by relance(), on the screen it asked for.
inline bool surUnAutreEcran() { return qEnvironmentVariableIsSet(kVariable); }

// While it lives, the application made is given one screen of `taille`, or
// of the size relance() asked for. The file goes with it, once read.
class Ecran
{
public:
    explicit Ecran(QSize taille)
    {
        const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM");
        if (!plateforme.startsWith("offscreen"))
            return;
        if (surUnAutreEcran()) {
            const QList<QByteArray> wh = qgetenv(kVariable).split('x');
            taille = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        }
        m_fichier = QDir::temp().filePath(QStringLiteral("tresoria-ecran-%1.json").arg(QCoreApplication::applicationPid()));
        QFile f(m_fichier);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,)"
                               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(taille.width())
                    .arg(taille.height())
                    .toUtf8());
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(m_fichier));
    }
    ~Ecran()
    {
        if (!m_fichier.isEmpty())
            QFile::remove(m_fichier);
    }
    Ecran(const Ecran &) = delete;
    Ecran &operator=(const Ecran &) = delete;

private:
    QString m_fichier;
};

struct Resultat
{
    bool ok = false;
    QByteArray sortie;
};

// The current test function's current row, run again in a copy of this
// program on a screen of `taille`, its fonts at `dpiPolice` when given (a
// larger font scales every window: QT_FONT_DPI).
inline Resultat relance(QSize taille, const QString &dpiPolice = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kVariable), QStringLiteral("%1x%2").arg(taille.width()).arg(taille.height()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!dpiPolice.isEmpty())
        env.insert(QStringLiteral("QT_FONT_DPI"), dpiPolice);
    QString cas = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *ligne = QTest::currentDataTag())
        cas += QLatin1Char(':') + QString::fromLatin1(ligne);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {cas});
    Resultat r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.sortie = "no end within two minutes\n" + p.readAll();
        return r;
    }
    r.sortie = p.readAll();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return r;
}

} // namespace EcransDeTest

// QTEST_MAIN, the application given one screen of `largeur` x `hauteur`.
#define TRESORIA_TEST_MAIN_SUR_ECRAN(Classe, largeur, hauteur)                                     \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        EcransDeTest::Ecran ecran(QSize(largeur, hauteur));                                        \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        Classe t;                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&t, argc, argv);                                                       \
    }
