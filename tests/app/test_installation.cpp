// The program as `cmake --install` lays it out for the desktop: its entry
// names an icon, which the icon theme every desktop falls back on holds at
// each size, made from the program's own picture.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestInstallation : public QObject
{
    Q_OBJECT
    QTemporaryDir m_prefixe;

    QString installe(const QString &chemin) const { return m_prefixe.filePath(chemin); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefixe.isValid());
        QProcess cmake;
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.start(QStringLiteral(CMAKE_EXE),
                    {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                     m_prefixe.path()});
        QVERIFY(cmake.waitForFinished(120000));
        QVERIFY2(cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0,
                 cmake.readAll().constData());
    }

    void entreeNommeLIcone()
    {
        QFile entree(installe(QStringLiteral("share/applications/tresoria.desktop")));
        QVERIFY(entree.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList icones;
        QString groupe;
        for (const QByteArray &ligne : entree.readAll().split('\n')) {
            const QString l = QString::fromUtf8(ligne).trimmed();
            if (l.startsWith(QLatin1Char('[')))
                groupe = l;
            else if (groupe == QLatin1String("[Desktop Entry]") && l.startsWith(QLatin1String("Icon=")))
                icones << l.mid(5);
        }
        // A theme name, looked up in the icon themes: no folder, no ending.
        QCOMPARE(icones, QStringList{QStringLiteral("tresoria")});
    }

    void iconeDansLeTheme_data()
    {
        QTest::addColumn<int>("taille");
        for (int t : {16, 32, 48, 256})
            QTest::addRow("%dx%d", t, t) << t;
    }
    void iconeDansLeTheme()
    {
        QFETCH(int, taille);
        const QImage image(installe(QStringLiteral("share/icons/hicolor/%1x%1/apps/tresoria.png").arg(taille)));
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(taille, taille));
        // On a transparent ground, the piggy's pink in the middle.
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        const QColor milieu = image.pixelColor(taille / 2, taille * 11 / 20);
        QCOMPARE(milieu.alpha(), 255);
        QVERIFY2(milieu.red() > milieu.green() && milieu.red() > milieu.blue(), qPrintable(milieu.name()));
    }

    void iconeVectorielle()
    {
        QFile svg(installe(QStringLiteral("share/icons/hicolor/scalable/apps/tresoria.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "test_installation.moc"
