// UnInst.exe: removes an installation of the crossword programs. It works on the
// folder it lies in; "/S" removes without asking and without the closing box.
// The report also goes to standard output.
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>

#include "platform/Paths.h"
#include "platform/Text.h"
#include "setup/uninst/Uninstall.h"

namespace {

bool IsSilentSwitch(const char* arg) {
    const std::string a = arg;
    return a == "/S" || a == "/s" || a == "-S" || a == "-s";
}

}  // namespace

int main(int argc, char** argv) {
    bool silent = false;
    for (int i = 1; i < argc; ++i) silent = silent || IsSilentSwitch(argv[i]);
    if (silent && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    const std::string ownDir = platform::ExtractFilePath(platform::GetModuleFileName());
    const uninst::Installation installation = uninst::ReadInstallation(ownDir);
    const int language = uninst::UninstallLanguage();
    const QString caption = QString::fromStdString(uninst::ConfirmCaption(language));

    if (!installation.logExists) {
        const std::string text = uninst::NothingToRemoveText(language, ownDir);
        std::fprintf(stderr, "%s\n", text.c_str());
        if (!silent) QMessageBox::information(nullptr, caption, QString::fromStdString(text));
        return 1;
    }
    if (!silent) {
        const auto answer = QMessageBox::question(
            nullptr, caption, QString::fromStdString(uninst::ConfirmText(language, installation)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return 2;
    }

    const uninst::Report report = uninst::Uninstall(installation);
    const std::string details = uninst::ReportDetails(language, report);
    std::fputs(details.c_str(), stdout);
    if (!silent) {
        QMessageBox box(QMessageBox::Information, caption,
                        QString::fromStdString(uninst::ReportSummary(language, report)),
                        QMessageBox::Ok);
        box.setDetailedText(QString::fromStdString(details));
        box.exec();
    }
    return 0;
}
