#pragma once
// The text of a printed PDF as pdftotext lays it out, pages separated by
// form feeds; empty when pdftotext is missing or fails.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString texteDuPdf(const QString &chemin)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One text per page.
inline QStringList pagesPdf(const QString &chemin)
{
    QStringList pages = texteDuPdf(chemin).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
