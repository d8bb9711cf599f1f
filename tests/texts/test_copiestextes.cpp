// No text of a module is typed again in the program's code: a copy would go
// on showing its old wording when the module's text changes, and a
// translation would never reach it. Windows only look texts up.
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include "catalogue.h"

namespace {

// The string literals of a C++ source, comments left out; literals that
// follow each other (joined by the compiler) come as one. Escapes \t, \n,
// \", \\ and \xNN are decoded; the result is UTF-8, as the compiler reads it.
QList<QByteArray> litteraux(const QByteArray &s)
{
    QList<QByteArray> tous;
    QByteArray courant;
    bool suite = false; // only blanks since the end of the last literal
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const char c = s.at(i);
        if (c == '/' && i + 1 < n && s.at(i + 1) == '/') {
            while (i < n && s.at(i) != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && s.at(i + 1) == '*') {
            const qsizetype fin = s.indexOf("*/", i + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == '\'') {
            // A character literal, '"' among them.
            ++i;
            while (i < n && s.at(i) != '\'')
                i += s.at(i) == '\\' ? 2 : 1;
            ++i;
            if (suite) {
                tous << courant;
                suite = false;
            }
        } else if (c == '"') {
            if (!suite)
                courant.clear();
            ++i;
            while (i < n && s.at(i) != '"') {
                if (s.at(i) == '\\' && i + 1 < n) {
                    const char e = s.at(i + 1);
                    i += 2;
                    if (e == 't')
                        courant += '\t';
                    else if (e == 'n')
                        courant += '\n';
                    else if (e == 'x') {
                        qsizetype j = i;
                        while (j < n && j < i + 2 && isxdigit(uchar(s.at(j))))
                            ++j;
                        courant += char(s.mid(i, j - i).toInt(nullptr, 16));
                        i = j;
                    } else
                        courant += e;
                } else {
                    courant += s.at(i++);
                }
            }
            ++i;
            suite = true;
        } else {
            if (suite && !QChar::isSpace(uchar(c))) {
                tous << courant;
                suite = false;
            }
            ++i;
        }
    }
    if (suite)
        tous << courant;
    return tous;
}

// A text worth looking for: a single word is also the name of a menu item
// or of a control, and an answer of the sheets ("Annuler", "Imprimer").
bool phrase(const QByteArray &t)
{
    if (t.trimmed().isEmpty())
        return false;
    for (char c : t)
        if (c == ' ' || c == '\t' || c == '\n' || uchar(c) >= 0x80)
            return true;
    return false;
}

} // namespace

class TestCopiesTextes : public QObject
{
    Q_OBJECT
private slots:
    void lecteurDeLitteraux_data();
    void lecteurDeLitteraux();
    void aucuneCopie();
};

void TestCopiesTextes::lecteurDeLitteraux_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QList<QByteArray>>("attendus");
    QTest::newRow("joints") << QByteArray("f(QStringLiteral(\"Solde \"\n    \"Banque\"), \"x\");")
                            << QList<QByteArray>{"Solde Banque", "x"};
    QTest::newRow("echappements") << QByteArray(R"(a = "P\tDate\n\"q\"\\ \xC3\xA9";)")
                                  << QList<QByteArray>{"P\tDate\n\"q\"\\ \xC3\xA9"};
    QTest::newRow("commentaires") << QByteArray("// \"Solde Banque\"\n/* \"Fin de la liste\" */ g('\"', \"ok\");")
                                  << QList<QByteArray>{"ok"};
}

void TestCopiesTextes::lecteurDeLitteraux()
{
    QFETCH(QByteArray, source);
    QFETCH(QList<QByteArray>, attendus);
    QCOMPARE(litteraux(source), attendus);
}

void TestCopiesTextes::aucuneCopie()
{
    QHash<QByteArray, QByteArray> cleDe; // default -> key
    for (const Textes::Constante &c : Textes::catalogue())
        if (phrase(c.defaut))
            cleDe.insert(c.defaut, c.cle);
    QVERIFY(cleDe.size() > 100);

    // The stored title of the two confirmation sheets is "Sans titre" too,
    // fixed and never looked up; a sheet shows no title bar.
    const QSet<QByteArray> permis{"shell/feuilles.cpp|Sans titre"};

    const QString racine = QStringLiteral(TRESORIA_SOURCES);
    QStringList copies;
    int fichiers = 0;
    QDirIterator it(racine, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString relatif = chemin.mid(racine.size() + 1);
        if (relatif.startsWith(QLatin1String("texts/")))
            continue;
        QFile f(chemin);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(chemin));
        ++fichiers;
        for (const QByteArray &l : litteraux(f.readAll())) {
            if (!cleDe.contains(l) || permis.contains(relatif.toUtf8() + '|' + l))
                continue;
            copies << relatif + QStringLiteral(": ") + QString::fromLatin1(cleDe.value(l));
        }
    }
    QVERIFY(fichiers > 50);
    QVERIFY2(copies.isEmpty(), qPrintable(copies.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(TestCopiesTextes)
#include "test_copiestextes.moc"
