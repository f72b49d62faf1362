/*
 * Gives tests a machine on which an edition can be installed and uninstalled, and checks that it
 * ends up as it began. SetUp records the files and the registry, Install runs the real setup from
 * a medium linked in as a drive, Uninstall makes and carries out a plan, and ExpectAsBefore
 * compares the new state with the record. The media are built once per edition and shared by the
 * whole program, while the snapshots belong to the fixture.
 */
#include "setup/uninst/MachineFixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "setup/install/RealInstallServices.h"
#include "setup/install/ShellOBJ.h"
#include "setup/wizard/TargetDirectory.h"
#include "shared/Language.h"

namespace fs = std::filesystem;

namespace uninsttest {

namespace {

// Where this font is not installed, the medium keeps the fixture's dummy font files.
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Matches by substring and case, because the same filter is used on file paths and on registry
// lines.
bool IsFontLeftover(const std::string& line) {
    for (const char* part :
         {"techncln.ttf", "techncli.ttf", "Technical", "crossword-zemble-fonts.conf"})
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// One medium per edition for the whole program, built once, gone at its end.
struct MediaFolder {
    // mkdtemp replaces the XXXXXX in place, so path holds the real folder name afterwards.
    MediaFolder() : path((fs::temp_directory_path() / "zemble-uninst-media-XXXXXX").string()) {
        if (!mkdtemp(path.data())) throw std::runtime_error("mkdtemp");
    }
    ~MediaFolder() {
        // With an error code remove_all reports a failure there instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

const std::string& BuiltMedium(int edition) {
    // Static, so that later calls find the medium already built. The returned reference stays
    // valid when other editions are added, because a std::map does not move its elements.
    static std::map<int, std::string> media;
    static const MediaFolder root;
    if (!media.count(edition)) {
        const std::string dir = root.path + "/" + std::to_string(edition);
        // The solver on the medium is a program that tells how it was started.
        setuptest::BuildFixtureMedium(edition, dir,
                                      fs::exists(ArgdumpProgram()) ? ArgdumpProgram() : "");
        // Real fonts, so that loading them reaches fontconfig.
        for (const char* name : {"techncln.ttf", "techncli.ttf"}) {
            const fs::path font = fs::path(dir) / "Fonts" / name;
            // Only a font the medium already has is replaced; none is added.
            if (fs::exists(kSystemFont) && fs::exists(font))
                fs::copy_file(kSystemFont, font, fs::copy_options::overwrite_existing);
        }
        // Entered only after everything has worked, so an edition whose build threw is not taken
        // for finished.
        media[edition] = dir;
    }
    return media[edition];
}

}  // namespace

std::string ArgdumpProgram() {
    // A sibling of the program folder: "/b/bin" gives "/b/testprograms/argdump". The file may not
    // exist, so callers check first.
    return (fs::path(ZEMBLE_BIN_DIR).parent_path() / "testprograms" / "argdump").string();
}

std::vector<std::string> Files(const std::string& root) {
    std::vector<std::string> files;
    // Folders are left out, so an empty one does not count as a difference. The registry's own
    // files at the top of the root are skipped too, since RegistryDump compares their content.
    for (const auto& p : testsupport::ListTree(root))
        if (!fs::is_directory(root + "/" + p) && p.rfind("registry.db", 0) != 0) files.push_back(p);
    return files;
}

std::vector<std::string> RegistryDump() {
    std::vector<std::string> lines;
    for (auto root : {platform::RootKey::LocalMachine, platform::RootKey::CurrentUser,
                      platform::RootKey::ClassesRoot}) {
        // Walks the tree with a list of keys still to do instead of recursion. The empty string is
        // the root, which needs no opening; its subkeys become "\SOFTWARE", then
        // "\SOFTWARE\Microsoft". A key that cannot be opened is skipped along with all below it.
        std::vector<std::string> todo = {""};
        while (!todo.empty()) {
            const std::string key = todo.back();
            todo.pop_back();
            platform::TRegistry reg(root, platform::RegAccess::Read);
            if (!key.empty() && !reg.OpenKeyReadOnly(key)) continue;
            lines.push_back(std::string(platform::RootKeyName(root)) + key);
            for (const auto& v : reg.ReadValues())
                lines.push_back(lines.back() + " " + v.name + "=" + v.data);
            for (const auto& sub : reg.GetKeyNames()) todo.push_back(key + "\\" + sub);
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> Without(std::vector<std::string> after,
                                 const std::vector<std::string>& before) {
    std::sort(after.begin(), after.end());
    std::vector<std::string> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::vector<std::string> extra;
    // set_difference needs both sides sorted and counts duplicates: {a, a, b} without {a} leaves
    // {a, b}.
    std::set_difference(after.begin(), after.end(), sortedBefore.begin(), sortedBefore.end(),
                        std::back_inserter(extra));
    extra.erase(std::remove_if(extra.begin(), extra.end(), IsFontLeftover), extra.end());
    return extra;
}

void MachineTest::SetUp() {
    // What a machine has before any installation.
    FPrograms = platform::IncludeTrailingBackslash(setup::GetStartMenuProgramsDir());
    fs::create_directories(*platform::WindowsToHost(FPrograms));
    fs::create_directories(platform::PrefixDir() + "/drive_c/Program Files");
    platform::TRegistry machine(platform::RootKey::LocalMachine);
    // Made before the snapshot, so the key counts as the machine's own and its loss would show in
    // ExpectAsBefore. If it fails, SetUp returns here and the snapshots stay empty.
    ASSERT_TRUE(machine.CreateKey("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\UnInstall"));
    FPrefixBefore = Files(platform::PrefixDir());
    FXdgBefore = Files(FXdg.Root());
    FRegistryBefore = RegistryDump();
}

void MachineTest::TearDown() { setup::CoUninitialize(); }

std::string MachineTest::Medium(int edition) {
    // Each edition has its own drive letter, so one test can have several media in at once.
    const char letter = edition == shared::kLangGerman    ? 'e'
                        : edition == shared::kLangSpanish ? 'f'
                        : edition == shared::kLangDanish  ? 'g'
                                                          : 'd';
    // The link is made only once, as creating it again would throw. For German, 'e' - 'a' + 'A' is
    // 'E', which gives "E:\".
    if (!FMedia.count(edition)) {
        fs::create_directory_symlink(BuiltMedium(edition),
                                     platform::PrefixDir() + "/dosdevices/" + letter + ":");
        FMedia[edition] = std::string(1, static_cast<char>(letter - 'a' + 'A')) + ":\\";
    }
    return FMedia[edition];
}

setup::TSetupState MachineTest::State(int edition, const std::string& folder,
                                      const std::string& programFolder) {
    setup::TSetupState s;
    s.SetupLanguage = edition;
    // Only the German edition installs the Builder and the Drawer; the others install the solver
    // alone.
    s.InstallBuilder = s.InstallDrawer = edition == shared::kLangGerman;
    s.SolverMainLanguage = s.SolverHelpLanguage = s.SolverDictionaryLanguage = edition;
    s.BuilderLanguage = s.DrawerLanguage = edition;
    s.TargetBaseDir = "C:\\Program Files\\";
    s.TargetFolder = folder;
    s.ProgramFolder = programFolder;
    s.StartMenuProgramsDir = FPrograms;
    return s;
}

bool MachineTest::Install(const setup::TSetupState& state, QuietPage& page) {
    const std::string source = Medium(state.SetupLanguage);
    // The global state is set to the same values as the one passed to Activate, so code reading
    // either sees the same choices.
    setup::SetupState = state;
    setup::RealInstallServices services;
    setup::InstallRun run(page, services);
    setup::CoUninitialize();
    // True means only that the run did not end at once; problems and copy errors have to be read
    // from the page.
    return run.Activate(state, source) != setup::RunEnd::EndedAtOnce;
}

bool MachineTest::Install(int edition, const std::string& folder,
                          const std::string& programFolder) {
    QuietPage page;
    const bool done = Install(State(edition, folder, programFolder), page);
    // The part after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(page.problems.empty()) << page.problems.front();
    EXPECT_TRUE(page.copyErrors.empty()) << page.copyErrors.front();
    return done;
}

uninst::Plan MachineTest::Uninstall(const std::string& folder) {
    uninst::Plan plan = uninst::MakePlan(uninst::LocationOf(Target(folder)));
    // Works on the plan itself, so the returned items carry their outcomes.
    uninst::CarryOut(plan);
    return plan;
}

// The result is dereferenced unchecked, so the path must have a host counterpart.
std::string MachineTest::Host(const std::string& win) { return *platform::WindowsToHost(win); }

std::vector<std::string> MachineTest::Lines(const uninst::Plan& plan, uninst::Outcome outcome) {
    std::vector<std::string> lines;
    for (const uninst::Item& item : plan.items)
        if (item.outcome == outcome)
            lines.push_back(item.shown + (item.why.empty() ? "" : ": " + item.why));
    return lines;
}

bool MachineTest::Mentions(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

void MachineTest::ExpectAsBefore() {
    EXPECT_EQ(Without(Files(platform::PrefixDir()), FPrefixBefore), std::vector<std::string>{});
    EXPECT_EQ(Without(Files(FXdg.Root()), FXdgBefore), std::vector<std::string>{});
    EXPECT_EQ(Without(RegistryDump(), FRegistryBefore), std::vector<std::string>{});
    // The arguments are swapped to find what has disappeared; the three checks above find only
    // what was added.
    EXPECT_EQ(Without(FRegistryBefore, RegistryDump()), std::vector<std::string>{})
        << "nothing of the machine lost";
}

}  // namespace uninsttest
