/*
 * Runs whole installations against a temporary Windows prefix and compares the resulting files,
 * log, registry values, shortcuts and page output with what each edition should produce. A test
 * takes its choices from State, which maps that edition's medium as drive D:, adjusts them and
 * hands them to InstallRun::Activate. The page, the dialogs and the system services are recorders,
 * so the sequence of calls can be compared as plain strings. The media are built once and shared
 * by the suite, while prefixes are fresh per test or per loop pass. State works on whichever
 * prefix is current, so a new prefix has to exist before it is called.
 */
#include "setup/install/InstallRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/Clock.h"
#include "platform/FileFaults.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/testsupport/TempPrefix.h"
#include "setup/install/DesktopSteps.h"
#include "setup/install/InstallRecords.h"
#include "setup/install/testsupport/SetupFixture.h"
#include "setup/wizard/TargetDirectory.h"
#include "shared/ComRegUnit.h"

namespace fs = std::filesystem;
using namespace setup;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

namespace {

// Stands in for the wizard page: output calls are counted or stored for later comparison, and
// yes/no questions are answered from a list that the test fills beforehand.
class RecordingPage : public InstallPage {
  public:
    void Repaint() override { ++repaints; }
    void SetProgress(int position) override { positions.push_back(position); }
    void KeepPainting() override {}
    // Keeps source and target together in one string, so a single vector comparison checks which
    // copy failed, in which order, and that no other error was shown.
    void ShowCopyError(const std::string& source, const std::string& target) override {
        copyErrors.push_back(source + " -> " + target);
    }
    // Takes the answers in the order of the questions. When none is left it returns 6, the Windows
    // code for Yes, so a test that sets nothing agrees to each question; 7 is No. The questions
    // are stored either way, which lets a test notice one it did not expect.
    int AskYesNo(const std::string& question) override {
        questions.push_back(question);
        if (answers.empty()) return 6;
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    void ReportProblems(const InstallProblems& p) override { problems = p.Lines(); }
    void ShowComplete() override { ++completes; }

    int repaints = 0, completes = 0;
    std::vector<int> positions, answers;
    std::vector<std::string> copyErrors, questions, problems;
};

// One medium per edition for the whole suite; each test maps it as drive D:.
std::map<int, std::string>& Media() {
    // Kept inside a function so that MediumFor and TearDownTestSuite share one map, constructed on
    // first use.
    static std::map<int, std::string> media;
    return media;
}

// Builds the medium of an edition on first request and returns the stored path afterwards. The
// root directory comes from a static initializer, so mkdtemp runs once and the editions lie side
// by side below it. The returned reference stays valid when other editions are added, because
// std::map does not move its elements.
const std::string& MediumFor(int edition) {
    auto& media = Media();
    if (!media.count(edition)) {
        static const std::string root = [] {
            std::string t = (fs::temp_directory_path() / "zemble-media-XXXXXX").string();
            if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
            return t;
        }();
        const std::string dir = root + "/" + std::to_string(edition);
        setuptest::BuildFixtureMedium(edition, dir);
        // Stored after the build has returned, so a build that throws leaves no entry behind and
        // the next request tries again.
        media[edition] = dir;
    }
    return media[edition];
}

class InstallRunTest : public ::testing::Test {
  protected:
    // All media have the same parent directory, so the first pass already deletes everything; for
    // the later ones remove_all finds nothing, which is not an error.
    static void TearDownTestSuite() {
        for (const auto& [edition, dir] : Media()) fs::remove_all(fs::path(dir).parent_path());
        Media().clear();
    }

    // The prefix is already in place here, because FTemp is constructed together with the fixture,
    // before SetUp runs.
    void SetUp() override { FC = platform::PrefixDir() + "/drive_c"; }

    // The choices as the pages leave them: the Solver alone in every edition but
    // the German one, which installs all three programs in its own language.
    TSetupState State(int edition) {
        const std::string medium = MediumFor(edition);
        // A second State call in the same prefix would find the link of the first, and
        // create_directory_symlink fails on an existing name. Removing a symbolic link leaves the
        // medium behind it untouched.
        fs::remove(platform::PrefixDir() + "/dosdevices/d:");
        fs::create_directory_symlink(medium, platform::PrefixDir() + "/dosdevices/d:");
        TSetupState s;
        s.SetupLanguage = edition;
        const bool german = edition == 7;
        // Edition 7 is the one that gets Builder and Drawer by default; tests that need the
        // companion programs therefore start from State(7).
        s.InstallBuilder = s.InstallDrawer = german;
        s.SolverMainLanguage = s.SolverHelpLanguage = s.SolverDictionaryLanguage = edition;
        s.BuilderLanguage = s.DrawerLanguage = edition;
        s.TargetBaseDir = "C:\\Program Files\\";
        s.TargetFolder = "Crossword";
        s.ProgramFolder = "Crossword";
        s.StartMenuProgramsDir = platform::IncludeTrailingBackslash(GetStartMenuProgramsDir());
        // Also publishes the choices in the shared SetupState. A test that edits its returned
        // object afterwards hands the edited one to the run as Activate's argument.
        SetupState = s;
        return s;
    }

    // Runs the installation from D:\; true when it ended at once.
    bool Run(const TSetupState& s) { return FRun.Activate(s, "D:\\") == RunEnd::EndedAtOnce; }

    // The path has to be one that maps to the host, since the result is dereferenced directly.
    std::string Host(const std::string& win) { return *platform::WindowsToHost(win); }
    // Splits the uninstall log at each CR LF and returns the lines without it. A log that does not
    // exist gives an empty list just like an empty log, so a test that cares about the difference
    // checks for the file itself.
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        const std::string host = Host("C:\\Program Files\\Crossword\\UnInst.inf");
        if (!fs::exists(host)) return lines;
        const std::string text = ReadHostFile(host);
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        // After the loop start lies just behind the last CR LF. For "a\r\nbc\r\n" it moves from 0
        // to 3 to 7, the size of the text; an unfinished last line would leave it short of the
        // end.
        EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
        return lines;
    }
    std::string Product(const char* product, const char* section, const char* name) {
        return shared::ReadProductString(product, section, name);
    }
    int ProductInt(const char* product, const char* section, const char* name) {
        return shared::ReadProductInteger(product, section, name, shared::kSetupNotFound);
    }
    // Reads the unnamed value of a class key. The marker text covers both a key that cannot be
    // opened and a key without that value, and keeps them apart from a value that is present but
    // empty.
    std::string ClassDefault(const std::string& key) {
        platform::TRegistry reg(platform::RootKey::ClassesRoot);
        if (!reg.OpenKey(key, false) || !reg.ValueExists("")) return "<missing>";
        return reg.ReadString("");
    }

    // Members are constructed in this order and destroyed in reverse: the prefix has to exist
    // before the others and outlive them, and FRun comes last because it is built from FPage and
    // FServices.
    testsupport::TempPrefix FTemp;
    std::string FC;
    setuptest::RecordingDialogs FDialogs;
    RecordingPage FPage;
    setuptest::RecordingServices FServices;
    InstallRun FRun{FPage, FServices};
};

// Equals TargetBaseDir plus TargetFolder as State sets them, with the closing backslash. It does
// not fit a test that chooses another target folder.
const std::string kTarget = "C:\\Program Files\\Crossword\\";

}  // namespace

// Follows the smallest installation from start to end and pins the exact order of log lines,
// service calls and progress steps, so a reordered or additional step fails here first.
TEST_F(InstallRunTest, SolverOnlyQuickPathInstallsLogsAndRunsOnce) {
    TSetupState s = State(9);
    ASSERT_FALSE(Run(s));

    EXPECT_TRUE(FDialogs.shown.empty()) << "no question on a first installation";
    EXPECT_TRUE(FPage.copyErrors.empty());
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              kTarget + "UnInst.exe", kTarget + "Tarvix\\tarvix.exe",
                              kTarget + "Tarvix\\Tarvix.chm", kTarget + "Tarvix\\us3.cff",
                              kTarget + "Tarvix\\uss3a.ccf", kTarget + "Tarvix\\uss3b.ccf"}));
    // UnInst.inf and UnInst.rec lie in the folder without appearing in the log above, which names
    // the copied files.
    EXPECT_EQ(setuptest::ListFiles(FC + "/Program Files/Crossword"),
              (std::vector<std::string>{"Tarvix/Tarvix.chm", "Tarvix/tarvix.exe", "Tarvix/us3.cff",
                                        "Tarvix/uss3a.ccf", "Tarvix/uss3b.ccf", "UnInst.exe",
                                        "UnInst.inf", "UnInst.rec"}));
    EXPECT_FALSE(fs::exists(FC + "/Program Files/Crossword/Builder"));

    // Shortcuts in order, then the group request; fonts copied and loaded.
    const std::string group = s.StartMenuProgramsDir + "Crossword\\";
    EXPECT_EQ(FServices.calls, (std::vector<std::string>{
                                   "InitializeCom", "Font C:\\windows\\Fonts\\techncln.ttf",
                                   "Font C:\\windows\\Fonts\\techncli.ttf",
                                   "Link " + group + "Help for the Tarvix.lnk -> " + kTarget +
                                       "Tarvix\\Tarvix.chm | Help for the Tarvix | " + kTarget,
                                   "Link " + group + "Tarvix.lnk -> " + kTarget +
                                       "Tarvix\\tarvix.exe | Find words | " + kTarget + "Tarvix\\",
                                   "Dde ProgMan [CreateGroup(\"Crossword\")]\r\n",
                                   "UninstallEntry " + group + " Uninstall -> " + kTarget}));
    EXPECT_TRUE(fs::is_directory(Host(group)));
    EXPECT_TRUE(fs::exists(Host("C:\\windows\\Fonts\\techncln.ttf")));

    // The bar: the first step, each file and the shortcut, never past 100, ends at 100.
    ASSERT_FALSE(FPage.positions.empty());
    EXPECT_EQ(FPage.positions.front(), 1);
    EXPECT_EQ(FPage.positions.back(), 100);
    // The last value before the closing jump to 100: one first step, six logged files and one step
    // for the shortcuts make 8.
    EXPECT_EQ(FPage.positions[FPage.positions.size() - 2], 8);
    EXPECT_EQ(FPage.completes, 1);
    EXPECT_EQ(FDialogs.cursors,
              (std::vector<platform::CursorShape>{platform::CursorShape::Hourglass,
                                                  platform::CursorShape::Default}));

    // The run is over: registry.db alone holds what it wrote, though the writes
    // waited for one checkpoint at the end.
    const std::string installedFrom = Product("Tarvix", "InstallDir", "Path");
    // Has to hold before the comparison below means anything; otherwise two empty strings could
    // match there.
    ASSERT_EQ(installedFrom, "D:\\");
    {
        // The path is taken before the inner prefix exists, because from then on PrefixDir names
        // the new one. Reading the value back from a prefix that holds nothing but the copied
        // database shows that it does not depend on memory or on another file.
        const std::string db = platform::PrefixDir() + "/registry.db";
        testsupport::TempPrefix copy;
        fs::copy_file(db, copy.Path() + "/registry.db");
        EXPECT_EQ(Product("Tarvix", "InstallDir", "Path"), installedFrom);
    }

    // A second activation only closes the log.
    const auto calls = FServices.calls;
    // Uses the same FRun again: no second completion, no further service call, and the log keeps
    // its six lines.
    ASSERT_FALSE(Run(s));
    EXPECT_EQ(FPage.completes, 1);
    EXPECT_EQ(FServices.calls, calls);
    EXPECT_EQ(LogLines().size(), 6u);
}

// Checks the registry values of each edition, with a prefix, page and run of its own per pass so
// that nothing written for one edition can satisfy the checks of the next.
TEST_F(InstallRunTest, RegistryValuesAndRegistrationOfEachEdition) {
    struct Case {
        int edition;
        int dictionaryNo;
        const char* displayName;
        const char* solverExe;
    };
    const Case cases[] = {{9, 4, "Crossword programs", "tarvix.exe"},
                          {6, 3, "Duzez ed Uride zozoriziva", "tarvix.exe"},
                          {10, 5, "Programas de Crucigramas", "Revodazo.exe"},
                          {7, 1, "Vudididodozarivprogrammen", "tarvix.exe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        // Has to come before State, which creates the D: link and looks up the Start menu folder
        // in the current prefix.
        testsupport::TempPrefix prefix;
        setuptest::RecordingServices services;
        RecordingPage page;
        InstallRun run(page, services);
        TSetupState s = State(c.edition);
        EXPECT_EQ(run.Activate(s, "D:\\"), RunEnd::Completed);
        EXPECT_EQ(Product("CDROM", "Install", "Path"), "D:\\");
        EXPECT_EQ(Product("CDROM", "Install", "VersionDate"), "2003-01-05");
        EXPECT_EQ(Product("Tarvix", "InstallDir", "Path"), "D:\\");
        EXPECT_EQ(ProductInt("Tarvix", "Language", "MainLanguage"), c.edition);
        EXPECT_EQ(ProductInt("Tarvix", "Language", "HelpLanguage"), c.edition);
        EXPECT_EQ(ProductInt("Tarvix", "Language", "DictionaryLanguage"), c.edition);
        EXPECT_EQ(Product("Tarvix", "Quickstart", "ShowQuickStart"), "Yes");
        EXPECT_EQ(ProductInt("Tarvix", "Dictionary", "DictionaryNo"), c.dictionaryNo);
        EXPECT_EQ(Product("Tarvix", "UnInstallInfo", "InstalledTo"), kTarget);
        EXPECT_EQ(Product("Tarvix", "UnInstallInfo", "FolderLocation"),
                  s.StartMenuProgramsDir + "Crossword\\");
        platform::TRegistry reg(platform::RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey(
            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\UnInstall\\CrossWord Zemble", false));
        EXPECT_EQ(reg.ReadString("DisplayName"), c.displayName);
        EXPECT_EQ(reg.ReadString("UninstallString"), kTarget + "UnInst.exe");
        // The Spanish Solver is installed under its own name; the source keeps its name.
        EXPECT_TRUE(fs::exists(Host(kTarget + "Tarvix\\" + c.solverExe)));
    }
}

// Installs from the German medium with the Solver left German and varies the language of Builder
// and Drawer, to show that folder names and settings follow the companion language and not the
// edition.
TEST_F(InstallRunTest, CompanionClassKeysAndSettingsBlocksByLanguage) {
    struct Case {
        int language;
        const char *builderDir, *settings, *skabelon, *model, *store, *pictures;
    };
    const Case cases[] = {
        {6, "Bygger\\", "BuilderDA.ini", "Bygger\\Model", "Bygger\\Vej", "Lager", "Billeder"},
        {7, "Builder\\", "BuilderDE.ini", "Builder\\Skabelon", "Builder\\Walk", "Lagern", "Bmps"},
        {10, "Construc\\", "BuilderES.ini", "Construc\\Skabelon", "Construc\\Walk", "Magasin",
         "Bmps"},
        {9, "Builder\\", "BuilderEN.ini", "Builder\\Skabelon", "Builder\\Walk", "Store", "Bmps"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testsupport::TempPrefix prefix;
        setuptest::RecordingServices services;
        RecordingPage page;
        InstallRun run(page, services);
        TSetupState s = State(7);
        s.BuilderLanguage = s.DrawerLanguage = c.language;
        EXPECT_EQ(run.Activate(s, "D:\\"), RunEnd::Completed);
        ASSERT_TRUE(page.copyErrors.empty()) << page.copyErrors.front();
        EXPECT_EQ(ClassDefault("Zemble.CrosswordBuilder\\Dictionary"), kTarget + "Dic");
        EXPECT_EQ(ClassDefault("Zemble.CrosswordBuilder\\Skabelon"), kTarget + c.skabelon);
        EXPECT_EQ(ClassDefault("Zemble.CrosswordBuilder\\ModelOgVej"), kTarget + c.model);
        EXPECT_EQ(ClassDefault("Zemble.CrosswordBuilder\\Gemmested"), kTarget + c.store);
        EXPECT_EQ(ClassDefault("Zemble.CrosswordBuilder\\CDRom"), "D:");
        // The registry value is Bmps for each language, while the Pix line in Drawer.ini follows
        // the language: Danish has Billeder there.
        EXPECT_EQ(ClassDefault("Zemble.CrosswordDrawer\\Tegninger"), kTarget + "Bmps");

        const std::string builderDir = kTarget + c.builderDir;
        const std::string settings = ReadHostFile(Host(builderDir + c.settings));
        // The block the run appends to the Builder's settings file, in exact order. For language 9
        // it starts with Gemmested=C:\Program Files\Crossword\Store, and ModelOgVej and Parametre
        // carry the same path.
        const std::string block = "\r\nGemmested=" + kTarget + c.store + "\r\nSkabelon=" + kTarget +
                                  c.skabelon + "\r\nCDRom=D:\r\nDictionary=" + kTarget +
                                  "Dic\r\nModelOgVej=" + kTarget + c.model +
                                  "\r\nParametre=" + kTarget + c.model + "\r\n";
        // Guards the subtraction in the next line, which is unsigned and would wrap to a huge
        // offset if the file were shorter than the block.
        ASSERT_GE(settings.size(), block.size());
        EXPECT_EQ(settings.substr(settings.size() - block.size()), block);
        // First and last occurrence coincide when there is a single one; that there is one at all
        // follows from the comparison of the tail above.
        EXPECT_EQ(settings.find("Gemmested="), settings.rfind("Gemmested=")) << "one block";

        const std::string drawerDir = RootFolder(run.Folders(), TargetRoot::DrawerDir);
        const std::string drawer = ReadHostFile(Host(drawerDir + "Drawer.ini"));
        EXPECT_TRUE(drawer.ends_with("\r\n\r\nPix=" + kTarget + c.pictures + "\r\n"));
        EXPECT_TRUE(fs::is_directory(Host(kTarget + c.pictures + "\\A")));
    }
}

// Derives the expected log from the manifest instead of listing it, so a manifest change moves
// both sides together. The fixed group sizes further down are what notices an entry that was lost
// or added.
TEST_F(InstallRunTest, GermanSuiteFollowsTheManifestGroupByGroup) {
    TSetupState s = State(7);
    ASSERT_FALSE(Run(s));
    ASSERT_TRUE(FPage.copyErrors.empty());
    const InstallFolders& f = FRun.Folders();

    // The expected log, built from the manifest's groups in the run's order.
    std::vector<std::string> expected;
    // Appends the targets of one group. A folder entry stands for several files, which land
    // directly in the target folder under their bare names.
    auto group = [&](ManifestGroup g) {
        for (const auto& e : GroupEntries(g, s)) {
            const std::string target = RootFolder(f, e.root) + e.target;
            if (!e.folder) {
                expected.push_back(target);
                continue;
            }
            for (const auto& file : FolderStandInFiles(e.source))
                expected.push_back(target + platform::ExtractFileName(file));
        }
    };
    // The order matters, because the log is compared line by line. The two library check groups
    // are absent: they are looked at before copying and leave no log lines.
    for (auto g : {ManifestGroup::Uninstaller, ManifestGroup::SolverProgram,
                   ManifestGroup::SolverDictionaries, ManifestGroup::BuilderTemplates,
                   ManifestGroup::BuilderLanguage, ManifestGroup::BuilderCommon,
                   ManifestGroup::BuilderFolders, ManifestGroup::BuilderDictionaries,
                   ManifestGroup::DrawerLanguage, ManifestGroup::DrawerCommon,
                   ManifestGroup::DrawerWordList, ManifestGroup::DrawerSamples,
                   ManifestGroup::DrawerPictureFolders, ManifestGroup::DrawerPictureFile})
        group(g);
    EXPECT_EQ(LogLines(), expected);

    // The first German template comes twice: with the language files and the common files.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), f.BuilderDir + "Standard.skb"), 2);
    EXPECT_EQ(GroupEntries(ManifestGroup::BuilderTemplates, s).size(), 22u);
    EXPECT_EQ(GroupEntries(ManifestGroup::BuilderLanguage, s).size(), 8u);
    EXPECT_EQ(GroupEntries(ManifestGroup::BuilderCommon, s).size(), 34u);
    EXPECT_EQ(GroupEntries(ManifestGroup::BuilderDictionaries, s).size(), 6u);
    EXPECT_EQ(GroupEntries(ManifestGroup::BuilderLibraryCheck, s).size(), 9u);
    EXPECT_EQ(GroupEntries(ManifestGroup::DrawerLibraryCheck, s).size(), 13u);
    EXPECT_EQ(GroupEntries(ManifestGroup::DrawerSamples, s).size(), 12u);
    EXPECT_EQ(f.DrawerDir, kTarget + "Draw\\");
    EXPECT_EQ(f.StorageDir, kTarget + "Lagern\\");

    // Every file that was logged is installed with the medium's contents.
    for (const auto& line : expected) EXPECT_TRUE(fs::is_regular_file(Host(line))) << line;
    // Many more files than 100 steps: the bar stays at 100 and ends there.
    EXPECT_EQ(*std::max_element(FPage.positions.begin(), FPage.positions.end()), 100);
    EXPECT_EQ(FPage.positions.back(), 100);
    EXPECT_EQ(FPage.completes, 1);
}

// Covers the three outcomes for a file the user already has: a question answered No, no question
// because the size counts as equal, and a word list whose index shares its fate.
TEST_F(InstallRunTest, OverwriteQuestionsComeFirstAndNoKeepsTheUsersCopy) {
    TSetupState s = State(7);
    const std::string dic = kTarget + "Dic\\";
    const std::string drawer = kTarget + "Draw\\";
    // The user's changed copies: one dictionary of another size, one of the same
    // size in 128-byte units (no question), and the Drawer's word list.
    const auto mediumSize = [&](const std::string& name) {
        return fs::file_size(MediumFor(7) + "/Dic/" + name);
    };
    // 300 more bytes are at least two more units of 128, so the sizes differ whatever the medium's
    // size is.
    WriteHostFile(Host(dic + "DeWort2.dic"), std::string(mediumSize("DeWort2.dic") + 300, 'u'));
    const size_t same = mediumSize("DeWort3.dic");
    // Gives another byte count with the same number of whole 128-byte units. A medium size of 300
    // becomes 256 and one of 256 becomes 257; all of them hold two whole units.
    WriteHostFile(Host(dic + "DeWort3.dic"),
                  std::string(same / 128 * 128 + (same % 128 ? 0 : 1), 'v'));
    WriteHostFile(Host(drawer + "Ordliste.dat"), std::string(5000, 'w'));
    FPage.answers = {7, 7};  // keep the word list, keep DeWort2.dic

    ASSERT_FALSE(Run(s));
    // The literals are split after some escapes because a hexadecimal escape swallows following
    // hex digits: the c of "chten" and the b of "berschreiben" would otherwise become part of the
    // character before them.
    EXPECT_EQ(
        FPage.questions,
        (std::vector<std::string>{
            "M\xC3\xB6"
            "chten Sie die \xC3\x84nderungen f\xC3\xBCr das W\xC3\xB6rterbuch Zeichner \xC3\xBC"
            "berschreiben?",
            "M\xC3\xB6"
            "chten Sie die \xC3\x84nderungen f\xC3\xBCr das W\xC3\xB6rterbuch 'DeWort2.dic' "
            "f\xC3\xBCr den Generator \xC3\xBC"
            "berschreiben?"}));
    EXPECT_TRUE(FDialogs.shown.empty()) << "the German edition asks through its own window";
    EXPECT_FALSE(FRun.CopyDrawerWordList);
    EXPECT_EQ(ReadHostFile(Host(dic + "DeWort2.dic")),
              std::string(mediumSize("DeWort2.dic") + 300, 'u'));
    const auto log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), dic + "DeWort2.dic"), 0);
    // The copy that raised no question is replaced and logged like a normal file.
    EXPECT_EQ(std::count(log.begin(), log.end(), dic + "DeWort3.dic"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), drawer + "Ordliste.dat"), 0);
    // Answering No to the word list question holds back the index as well as the data file,
    // although the question is asked once.
    EXPECT_EQ(std::count(log.begin(), log.end(), drawer + "Ordliste.idx"), 0);
}

// Makes the Drawer's word list question appear in the editions other than German and checks that
// the standard box gets it and that Yes leads to copying.
TEST_F(InstallRunTest, OtherEditionsAskThroughTheConfirmationBox) {
    // The question's wording per edition, asked of the standard box.
    struct Case {
        int edition;
        const char* text;
    };
    const Case cases[] = {
        {9,
         "Do you want to overwrite the changes, that you have made to the dictionary for Drawer?"},
        {6,
         "Vil du overskrive de \xC3\xA6ndringer du har lavet til ordforr\xC3\xA5"
         "det for tegneprogrammet?"},
        {10,
         "Desea sustituir los cambios que Ud. ha debo en el diccionario para el Dise\xC3\xB1"
         "ador?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        testsupport::TempPrefix prefix;
        setuptest::RecordingDialogs dialogs;
        dialogs.answers = {platform::MsgResult::Yes};
        RecordingPage page;
        setuptest::RecordingServices services;
        InstallRun run(page, services);
        TSetupState s = State(c.edition);
        // A medium of this edition has no Drawer files: only the question is of interest.
        s.InstallDrawer = true;
        // A different target folder, so the paths here come from ComputeFolders and not from
        // kTarget.
        s.TargetFolder = "Q";
        // Plants the user's copy before the run. Its 7 bytes against the 400 on the medium differ
        // in whole 128-byte units, which is what raises the question.
        WriteHostFile(Host(RootFolder(ComputeFolders(s, "D:\\"), TargetRoot::DrawerDir) +
                           DrawerWordListData(s.DrawerLanguage)),
                      "changed");
        // This is a host path, so the ANSI file name is converted to UTF-8 by hand; the Windows
        // path above goes through Host instead.
        testsupport::WriteHostFile(
            MediumFor(c.edition) + "/" + platform::AnsiToUtf8(DrawerWordListData(s.DrawerLanguage)),
            std::string(400, 'm'));
        (void)run.Activate(s, "D:\\");
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.front(), std::string("Confirm|") + c.text);
        EXPECT_TRUE(run.CopyDrawerWordList);
        // The medium is shared by the whole suite, so the added file is taken away again to leave
        // it as other tests expect it.
        fs::remove(MediumFor(c.edition) + "/" +
                   platform::AnsiToUtf8(DrawerWordListData(s.DrawerLanguage)));
    }
}

// Shows how early the library check comes: after the source values are in the registry, but before
// the log is opened, the uninstaller copied or any service called. The target folder itself exists
// here because the planted library lies in it.
TEST_F(InstallRunTest, DrawerLibraryOfAnotherSizeStopsBeforeTheTargetExists) {
    TSetupState s = State(7);
    const std::string lib = kTarget + "Draw\\DrwText.dll";
    WriteHostFile(Host(lib), std::string(4000, 'x'));
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(FPage.copyErrors, (std::vector<std::string>{"D:\\DrwText.dll -> " + lib}));
    EXPECT_FALSE(fs::exists(Host(kTarget + "UnInst.inf")));
    EXPECT_FALSE(fs::exists(Host(kTarget + "UnInst.exe")));
    EXPECT_TRUE(FServices.calls.empty());
    EXPECT_EQ(Product("CDROM", "Install", "Path"), "D:\\");  // only the source values so far
    EXPECT_EQ(Product("Tarvix", "UnInstallInfo", "InstalledTo"), "");
    EXPECT_EQ(FPage.completes, 0);
    // The hourglass has to be taken back on the early end too, not just after a completed run.
    EXPECT_EQ(FDialogs.cursors.back(), platform::CursorShape::Default);
}

// Combines two edge cases: without a program folder the shortcuts go straight into the Programs
// folder, and with compact choices the data stays on the medium.
TEST_F(InstallRunTest, EmptyProgramFolderAndCompactChoices) {
    TSetupState s = State(7);
    s.ProgramFolder = "";
    s.CompactSolver = s.CompactBuilder = s.CompactDrawer = true;
    // Replaces real waiting by a counter. The clock is a local object, so it is detached again
    // before it goes out of scope.
    platform::ManualClock clock;
    platform::SetClock(&clock);
    // With the word list copied, a compact Drawer pauses three times 15 seconds.
    ASSERT_FALSE(Run(s));
    platform::SetClock(nullptr);
    // Three pauses of 15 000 milliseconds. No user copy exists in this prefix, so the word list is
    // copied without a question, and that is what brings the pauses.
    EXPECT_EQ(clock.TotalSlept(), 45000u);

    EXPECT_EQ(FRun.GroupDir(), s.StartMenuProgramsDir);
    EXPECT_EQ(Product("Tarvix", "UnInstallInfo", "FolderLocation"), s.StartMenuProgramsDir);
    int links = 0;
    for (const auto& call : FServices.calls) {
        if (!call.starts_with("Link ")) continue;
        ++links;
        // Cuts the shortcut path out of the recorded call. In "Link X.lnk -> Y" the prefix is 5
        // characters long and the arrow starts at 10, so 5 characters from offset 5 give X.lnk.
        const std::string file = call.substr(5, call.find(" -> ") - 5);
        EXPECT_EQ(platform::ExtractFilePath(file), s.StartMenuProgramsDir) << call;
    }
    // Keeps the loop above from passing on an empty list. The uninstall shortcut is recorded under
    // another word and is not counted.
    EXPECT_EQ(links, 6);
    // The group request is sent even with an empty name, and it still comes directly before the
    // uninstall entry.
    EXPECT_EQ(FServices.calls.end()[-2], "Dde ProgMan [CreateGroup(\"\")]\r\n");
    EXPECT_EQ(FServices.calls.back(),
              "UninstallEntry " + s.StartMenuProgramsDir + " Deinstallieren -> " + kTarget);

    // Compact: no Solver dictionaries, no shared dictionaries, no pictures; the
    // data roots point at the medium, the Builder's settings file at the target.
    const auto files = setuptest::ListFiles(FC + "/Program Files/Crossword");
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.ends_with(".cff"); }),
              0);
    EXPECT_FALSE(fs::exists(FC + "/Program Files/Crossword/Dic"));
    EXPECT_FALSE(fs::exists(FC + "/Program Files/Crossword/Bmps"));
    EXPECT_EQ(Product("Tarvix", "InstallDir", "Path"), "D:\\");
    EXPECT_EQ(ClassDefault("Zemble.CrosswordBuilder\\Dictionary"), "D:\\Dic");
    // The settings file names the target's Dic folder although a compact run does not create it,
    // while the class key above points to the medium.
    EXPECT_TRUE(ReadHostFile(Host(kTarget + "Builder\\BuilderDE.ini"))
                    .find("\r\nDictionary=" + kTarget + "Dic\r\n") != std::string::npos);
    EXPECT_EQ(ClassDefault("Zemble.CrosswordDrawer\\Tegninger"), "D:\\Bmps");
    // The file spells the folder bmps and the registry value above spells it Bmps; both
    // comparisons are case sensitive.
    EXPECT_TRUE(ReadHostFile(Host(kTarget + "Draw\\Drawer.ini")).ends_with("\r\nPix=D:\\bmps\r\n"));
}

// Counterpart to the 45 seconds above: answering 7 keeps the user's word list, and with nothing of
// it copied the compact Drawer does not pause at all.
TEST_F(InstallRunTest, CompactDrawerWithoutTheWordListDoesNotPause) {
    TSetupState s = State(7);
    s.CompactDrawer = true;
    WriteHostFile(Host(kTarget + "Draw\\Ordliste.dat"), std::string(5000, 'w'));
    FPage.answers = {7};
    platform::ManualClock clock;
    platform::SetClock(&clock);
    ASSERT_FALSE(Run(s));
    platform::SetClock(nullptr);
    EXPECT_EQ(clock.TotalSlept(), 0u);
}

// When the Programs folder differs from the one the system reports, the group folder is still
// created on disk but no DDE request goes out.
TEST_F(InstallRunTest, ProgramsFolderMovedMeansNoGroupRequest) {
    TSetupState s = State(9);
    s.StartMenuProgramsDir = "C:\\Elsewhere\\Programs\\";
    s.ProgramFolder = "Cross, (words)";
    ASSERT_FALSE(Run(s));
    EXPECT_TRUE(fs::is_directory(Host("C:\\Elsewhere\\Programs\\Cross, (words)")));
    for (const auto& call : FServices.calls) EXPECT_FALSE(call.starts_with("Dde")) << call;
    EXPECT_EQ(CreateGroupCommand("Cross, (words)"), "[CreateGroup(\"Cross, (words)\")]\r\n");
    // A quotation mark would end the quoted name inside the command, so such a name yields no
    // command at all; commas and parentheses are harmless within the quotes.
    EXPECT_EQ(CreateGroupCommand("a\"b"), "");
    // The fixed text takes 14 characters before the name and 5 after it, so 300 more would make
    // 319; the command is cut at 255.
    EXPECT_EQ(CreateGroupCommand(std::string(300, 'x')).size(), 255u);
}

// Breaks the first copy of each logged group in turn and checks that the run stops there, with the
// log and the folder holding exactly the files that came before. A complete run of the same
// edition supplies the expected order.
TEST_F(InstallRunTest, CopyFailureAtEachGroupEndsWithWhatWasWrittenSoFar) {
    enum class Fault { Unreadable, ReadOnlyFolder, DiskFull };
    using G = ManifestGroup;
    struct Case {
        int edition;
        G group;
        Fault fault;
    };
    // The fault has to hit the chosen file first. A read-only folder therefore suits a group whose
    // first file is also the first one logged into that folder, and an unreadable source must not
    // be needed by an earlier copy.
    const Case cases[] = {
        {7, G::Uninstaller, Fault::Unreadable},
        {6, G::DanishStartup, Fault::Unreadable},
        {7, G::SolverProgram, Fault::ReadOnlyFolder},
        {7, G::SolverDictionaries, Fault::DiskFull},
        {7, G::BuilderTemplates, Fault::ReadOnlyFolder},
        {7, G::BuilderLanguage, Fault::Unreadable},
        {7, G::BuilderCommon, Fault::DiskFull},
        {7, G::BuilderFolders, Fault::ReadOnlyFolder},
        {7, G::BuilderDictionaries, Fault::ReadOnlyFolder},
        {7, G::DrawerLanguage, Fault::ReadOnlyFolder},
        {7, G::DrawerCommon, Fault::Unreadable},
        {7, G::DrawerWordList, Fault::DiskFull},
        {7, G::DrawerSamples, Fault::DiskFull},
        {7, G::DrawerPictureFolders, Fault::ReadOnlyFolder},
        {7, G::DrawerPictureFile, Fault::Unreadable},
    };

    // What a whole installation of each edition logs, with the size of each file.
    struct Full {
        std::vector<std::string> log;
        std::vector<uint64_t> sizes;
    };
    std::map<int, Full> full;
    // These are the editions used in the table above; a case for another one needs its complete
    // run here as well.
    for (int edition : {6, 7}) {
        testsupport::TempPrefix prefix;
        RecordingPage page;
        setuptest::RecordingServices services;
        InstallRun run(page, services);
        EXPECT_EQ(run.Activate(State(edition), "D:\\"), RunEnd::Completed);
        full[edition].log = LogLines();
        // Sizes as on the medium: the settings files grow by their block afterwards.
        std::map<std::string, std::string> sourceOf;
        const TSetupState s = State(edition);
        // Maps each target back to its source on the medium. Walking the enumeration by number
        // takes in all groups up to the last, and a target named by two groups keeps the later
        // source.
        for (int g = 0; g <= static_cast<int>(G::DrawerPictureFile); ++g)
            for (const auto& e : GroupEntries(static_cast<G>(g), s)) {
                const std::string target = RootFolder(run.Folders(), e.root) + e.target;
                if (!e.folder) sourceOf[target] = "D:\\" + e.source;
                for (const auto& file :
                     e.folder ? FolderStandInFiles(e.source) : std::vector<std::string>{})
                    sourceOf[target + platform::ExtractFileName(file)] = "D:\\" + file;
            }
        // Sizes are stored in the order of the log, so index i means the same file in both
        // vectors. A logged file unknown to the manifest makes at() throw.
        for (const auto& line : full[edition].log)
            full[edition].sizes.push_back(fs::file_size(Host(sourceOf.at(line))));
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.group));
        testsupport::TempPrefix prefix;
        RecordingPage page;
        setuptest::RecordingServices services;
        InstallRun run(page, services);
        const TSetupState s = State(c.edition);
        const InstallFolders f = ComputeFolders(s, "D:\\");
        // The first entry of a group is used, so what precedes it in the log belongs to earlier
        // groups. For a folder entry the first file inside it is taken.
        const ManifestEntry e = GroupEntries(c.group, s).front();
        std::string source = "D:\\" + e.source, target = RootFolder(f, e.root) + e.target;
        if (e.folder) {
            const std::string name =
                platform::ExtractFileName(FolderStandInFiles(e.source).front());
            source += name;
            target += name;
        }
        const auto& log = full[c.edition].log;
        // The position of the failing file is also the number of files logged before it. For the
        // uninstaller k is 0, and the expected log is empty.
        const size_t k = std::find(log.begin(), log.end(), target) - log.begin();
        ASSERT_LT(k, log.size()) << target;

        platform::FileFaults faults;
        if (c.fault == Fault::Unreadable) faults.unreadable = {source};
        if (c.fault == Fault::ReadOnlyFolder)
            faults.readOnlyFolders = {platform::ExtractFilePath(target)};
        if (c.fault == Fault::DiskFull) {
            uint64_t budget = 300 + 200;  // the two fixture fonts
            // Leaves room for exactly the fonts and the first k files. With two files of 100 and
            // 50 bytes before the failing one, the budget is 500 + 150 = 650 and nothing remains
            // for the third.
            for (size_t i = 0; i < k; ++i) budget += full[c.edition].sizes[i];
            faults.diskFreeBytes = budget;
        }
        platform::ScopedFileFaults fileFaults(faults);
        const bool ended = run.Activate(s, "D:\\") == RunEnd::EndedAtOnce;
        // The faults cover the run alone; they are lifted before the checks, which read the log
        // and the folder through the same prefix.
        fileFaults.Remove();

        EXPECT_TRUE(ended);
        EXPECT_EQ(page.copyErrors, (std::vector<std::string>{source + " -> " + target}));
        EXPECT_EQ(page.completes, 0);
        const std::vector<std::string> before(log.begin(), log.begin() + static_cast<long>(k));
        EXPECT_EQ(LogLines(), before);
        // Exactly the logged files are installed; no half file under any name.
        std::vector<std::string> expected = {"UnInst.inf", "UnInst.rec"};
        for (const auto& line : before) {
            // Turns a logged Windows path into the form ListFiles returns: kTarget is cut off and
            // backslashes become slashes, so Tarvix\tarvix.exe is compared as Tarvix/tarvix.exe.
            std::string rel = line.substr(kTarget.size());
            std::replace(rel.begin(), rel.end(), '\\', '/');
            expected.push_back(rel);
        }
        std::sort(expected.begin(), expected.end());
        // A template copied by two groups has two log lines but is one file on disk. std::unique
        // drops neighbours only, hence the sort before it.
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(setuptest::ListFiles(Host(kTarget)), expected);
        // The values written so far stay; the registration at the end is missing.
        EXPECT_EQ(Product("CDROM", "Install", "Path"), "D:\\");
        // Relies on the order of the ManifestGroup enumerators. InstalledTo is written between the
        // Solver's files and the Builder's: a failure in SolverDictionaries leaves it empty, one
        // in BuilderTemplates finds it set.
        const bool pastSolver = c.group >= G::BuilderTemplates;
        EXPECT_EQ(Product("Tarvix", "UnInstallInfo", "InstalledTo"), pastSolver ? kTarget : "");
        platform::TRegistry reg(platform::RootKey::LocalMachine);
        EXPECT_FALSE(reg.KeyExists(
            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\UnInstall\\CrossWord Zemble"));
    }
}
