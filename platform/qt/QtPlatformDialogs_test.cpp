// What message boxes show.
#include "platform/qt/QtPlatformDialogs.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTextLayout>
#include <QWidget>

#include "platform/qt/QtTestApp.h"

namespace platform {
namespace {

// The lines a text is broken into at a width, in the default font.
QStringList Lines(const QString& text, int width) {
    QTextLayout layout(text, QWidget().font());
    QTextOption option;
    // Allows breaks only between words, so the lines show where Qt finds a break permissible.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides where the line ends, so it has to be set before the start and length
        // are read.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

TEST(MessageBoxText, APathIsNeverPartedAfterItsDrive) {
    testsupport::EnsureQApplication();
    const std::string text =
        "Setup has to stop. Unfortunately it is not possible to copy from D:\\UnInst.exe to "
        "C:\\Program Files\\Crossword Zemble\\UnInst.exe.";
    const QString shown = MessageBoxText(text);
    // Only invisible joiners were added.
    EXPECT_EQ(QString(shown).remove(QChar(0x2060)), QString::fromStdString(text));
    // Serves as the control: if the plain text were not parted after a colon at any width, the
    // check on the joined text would prove nothing.
    bool partedBefore = false;
    // Going up a pixel at a time moves the breaks through the text, so they get the chance to fall
    // at either path.
    for (int width = 60; width <= 600; ++width) {
        // A word joiner is not white space and survives trimmed(), so a line may end in a bare
        // colon or in a colon and joiner; both are refused.
        for (const QString& line : Lines(shown, width))
            EXPECT_FALSE(line.trimmed().endsWith(QLatin1Char(':')) ||
                         line.trimmed().endsWith(QStringLiteral(":\u2060")))
                << width << " " << line.toStdString();
        for (const QString& line : Lines(QString::fromStdString(text), width))
            partedBefore = partedBefore || line.trimmed().endsWith(QLatin1Char(':'));
    }
    EXPECT_TRUE(partedBefore) << "the plain text does part the path somewhere";
    // Colons that are no drive stay as they are.
    EXPECT_EQ(MessageBoxText("Note: x. AB:\\y"), QStringLiteral("Note: x. AB:\\y"));
}

}  // namespace
}  // namespace platform
