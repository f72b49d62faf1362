// UnInst.exe: removes an installation of the crossword programs. It works on the
// folder it lies in; "/S" removes without asking and without the closing box.
// The report also goes to standard output.
//
// Exit status: 0 removed completely; 1 nothing to remove, or the log or records
// cannot be read (nothing was changed); 2 the user said No; 3 some things could
// not be removed (the report says which; UnInst.exe and its log stay for a
// second run).
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Paths.h"
#include "platform/qt/KeepFromMinimizing.h"
#include "platform/qt/QtPlatformDialogs.h"
#include "setup/uninst/RemovalPlan.h"
#include "setup/uninst/Uninstall.h"
#include "setup/uninst/UninstallTexts.h"

namespace {

bool IsSilentSwitch(const char* arg) {
    const std::string a = arg;
    return a == "/S" || a == "/s" || a == "-S" || a == "-s";
}

// The running program's own file, resolved.
std::string ProgramHostPath() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    path.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return path;
}

// The message box's own texts (its details button) in the installation's
// language; the rest of Qt keeps its own.
class BoxTranslator : public QTranslator {
  public:
    explicit BoxTranslator(int language) : FLanguage(language) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        if (std::strcmp(context, "QMessageBox") != 0) return {};
        if (std::strcmp(source, "Show Details...") == 0)
            return QString::fromStdString(uninst::Say(FLanguage, uninst::Text::ShowDetails));
        if (std::strcmp(source, "Hide Details...") == 0)
            return QString::fromStdString(uninst::Say(FLanguage, uninst::Text::HideDetails));
        return {};
    }

  private:
    int FLanguage;
};

void Show(int language, QMessageBox::Icon icon, const QString& caption, const std::string& text,
          const std::string& details = {}) {
    QMessageBox box(icon, caption, platform::MessageBoxText(text), QMessageBox::Ok);
    platform::KeepFromMinimizing(&box);
    box.button(QMessageBox::Ok)
        ->setText(QString::fromStdString(uninst::Say(language, uninst::Text::Ok)));
    if (!details.empty()) box.setDetailedText(QString::fromStdString(details));
    box.exec();
}

}  // namespace

int main(int argc, char** argv) {
    bool silent = false;
    for (int i = 1; i < argc; ++i) silent = silent || IsSilentSwitch(argv[i]);
    if (silent && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    const uninst::Location location =
        uninst::LocateInstallation(ProgramHostPath(), argc > 0 ? argv[0] : "");
    uninst::Plan plan = uninst::MakePlan(location);
    const QString caption =
        QString::fromStdString(uninst::Say(plan.language, uninst::Text::Caption));
    BoxTranslator translator(plan.language);
    QApplication::installTranslator(&translator);

    if (plan.stop || plan.nothingToRemove) {
        const std::string text =
            plan.stop ? uninst::StopText(plan) : uninst::NothingToRemoveText(plan);
        std::fprintf(stderr, "%s\n", text.c_str());
        if (!silent)
            Show(plan.language, plan.stop ? QMessageBox::Warning : QMessageBox::Information,
                 caption, text);
        return 1;
    }
    if (!silent) {
        QMessageBox ask(QMessageBox::Question, caption,
                        platform::MessageBoxText(uninst::ConfirmText(plan)),
                        QMessageBox::Yes | QMessageBox::No);
        platform::KeepFromMinimizing(&ask);
        // The buttons speak the installation's language too; No stays the default.
        ask.button(QMessageBox::Yes)
            ->setText(QString::fromStdString(uninst::Say(plan.language, uninst::Text::Yes)));
        ask.button(QMessageBox::No)
            ->setText(QString::fromStdString(uninst::Say(plan.language, uninst::Text::No)));
        ask.setDefaultButton(QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes) return 2;
    }

    uninst::CarryOut(plan);
    const std::string details = uninst::ReportDetails(plan);
    std::fwrite(details.data(), 1, details.size(), stdout);
    std::fflush(stdout);
    if (!silent)
        Show(plan.language, plan.Complete() ? QMessageBox::Information : QMessageBox::Warning,
             caption, uninst::ReportSummary(plan), details);
    return plan.Complete() ? 0 : 3;
}
