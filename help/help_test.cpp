// Each compiled help file lists its pages, its contents and its index, as chmls
// (the compiler's own lister) reads them back.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

// Returns the lister's whole standard output as one string. A lister that does not start or finish
// within 30 seconds gives an empty string, so the name checks in the test then fail.
QString ListNames(const QString& chm) {
    QProcess chmls;
    chmls.start(
        QStringLiteral(CHMLS_PROGRAM),
        {QStringLiteral("--no-page"), QStringLiteral("--name-only"), QStringLiteral("list"), chm});
    if (!chmls.waitForFinished(30000)) return {};
    return QString::fromLocal8Bit(chmls.readAllStandardOutput());
}

TEST(HelpFiles, EachLanguageListsAllItsPagesTheContentsAndTheIndex) {
    struct Edition {
        const char* folder;
        const char* file;
    };
    for (const Edition& e : {Edition{"en", "Tarvix.chm"}, Edition{"da", "Rizov.chm"},
                             Edition{"de", "Riredez.chm"}, Edition{"es", "Revodazo.chm"}}) {
        const QString chm = QStringLiteral(HELP_OUTPUT_DIR "/") + QString::fromLatin1(e.file);
        // ASSERT ends the whole test, so the editions after the one that fails are not looked at.
        ASSERT_TRUE(QFile::exists(chm)) << e.file;
        const QString names = ListNames(chm);
        const QStringList pages =
            QDir(QStringLiteral(HELP_SOURCE_DIR "/") + QString::fromLatin1(e.folder))
                .entryList({QStringLiteral("*.html")}, QDir::Files);
        // The exact count catches a wrong or empty source folder, for which the loop below would
        // pass without checking a page.
        ASSERT_EQ(pages.size(), 10) << e.folder;
        // The slash in front keeps a page from matching the tail of a longer file name.
        for (const QString& page : pages)
            EXPECT_TRUE(names.contains(QStringLiteral("/") + page))
                << e.file << " lacks " << page.toStdString();
        for (const char* part : {"/toc.hhc", "/index.hhk", "/help.css", "/#SYSTEM", "/#TOPICS"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(part))) << e.file << " lacks " << part;
    }
}

}  // namespace
