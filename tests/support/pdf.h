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

#include <QList>
#include <QRegularExpression>
#include <algorithm>

// A printed text as pdftotext -bbox places it, in points from the top-left
// corner of its page (page counted from 1).
struct MotPdf {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString texte;
};

// Every word of the PDF, page by page, each line left to right.
inline QList<MotPdf> motsDuPdf(const QString &chemin)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), chemin, QStringLiteral("-")});
    if (!p.waitForFinished(120000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<MotPdf> mots;
    int page = 0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString t = m.captured(5);
        t.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
        mots.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble(), t});
    }
    std::stable_sort(mots.begin(), mots.end(), [](const MotPdf &a, const MotPdf &b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (qAbs(a.yMin - b.yMin) > 2)
            return a.yMin < b.yMin;
        return a.xMin < b.xMin;
    });
    return mots;
}

// The words of one printed line that stand closer than `ecart` points are
// one text (a figure's narrow grouping spaces split it into words): the
// texts of every line, joined with plain spaces, with their boxes.
inline QList<MotPdf> textesDuPdf(const QList<MotPdf> &mots, double ecart = 3.0)
{
    QList<MotPdf> textes;
    for (const MotPdf &m : mots) {
        if (!textes.isEmpty()) {
            MotPdf &d = textes.last();
            if (d.page == m.page && qAbs(d.yMin - m.yMin) <= 2 && m.xMin - d.xMax < ecart && m.xMin >= d.xMax - 0.5) {
                d.texte += QLatin1Char(' ') + m.texte;
                d.xMax = m.xMax;
                continue;
            }
        }
        textes.append(m);
    }
    return textes;
}

// The first pair of words of one line whose boxes overlap, as a message; ""
// when none do.
inline QString motsSuperposes(const QList<MotPdf> &mots)
{
    for (qsizetype i = 1; i < mots.size(); ++i) {
        const MotPdf &a = mots.at(i - 1), &b = mots.at(i);
        if (a.page == b.page && qAbs(a.yMin - b.yMin) <= 2 && b.xMin < a.xMax - 0.2)
            return QStringLiteral("page %1: \"%2\" (%3-%4) over \"%5\" (%6-%7)")
                .arg(a.page).arg(a.texte).arg(a.xMin).arg(a.xMax).arg(b.texte).arg(b.xMin).arg(b.xMax);
    }
    return {};
}

#include <QSet>

// A figure's narrow or plain no-break grouping spaces as plain spaces, as
// the PDF's text gives them back.
inline QString sansEspacesFines(QString t)
{
    return t.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0xA0), QLatin1Char(' '));
}

// What a printed report's checks read from its PDF: its words, the first
// pair of them printed over each other ("" when none), its texts (the words
// of a line joined across a narrow gap, and across one as wide as a space,
// since a grouping space may be either) and the first text holding an
// ellipsis ("" when none).
struct LecturePdf {
    QList<MotPdf> mots;
    QString superposes;
    QSet<QString> textes;
    QString ellipse;
};
inline LecturePdf litPdf(const QString &chemin)
{
    LecturePdf l;
    l.mots = motsDuPdf(chemin);
    l.superposes = motsSuperposes(l.mots);
    for (double ecart : {3.0, 5.7})
        for (const MotPdf &t : textesDuPdf(l.mots, ecart)) {
            if (l.ellipse.isEmpty() && t.texte.contains(QChar(0x2026)))
                l.ellipse = t.texte;
            l.textes.insert(t.texte);
        }
    return l;
}
