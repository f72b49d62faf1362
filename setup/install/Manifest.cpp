/*
 * Builds the installation's copy table once and answers questions about it. BuildManifest pushes
 * the entries in copy order, Manifest keeps the finished table, and GroupEntries filters it by
 * group and by the language fields of the setup state. ComputeFolders turns the same state into
 * the folders that the entries' roots stand for, and RootFolder looks one of them up. MediumFiles
 * walks the table from the other side and collects the sources one edition can need, so a new
 * entry in a companion group reaches the run and the German medium together.
 */
#include "setup/install/Manifest.h"

#include <algorithm>
#include <set>

#include "platform/Paths.h"
#include "platform/Text.h"
#include "shared/CommonUnit.h"
#include "shared/DictionaryCatalogue.h"
#include "shared/Language.h"

namespace setup {

namespace {

using G = ManifestGroup;
using L = LanguageBy;
using R = TargetRoot;

// LanguageChoice reduces each code to one of these four, so an entry must carry one of them to be
// selected. A state with code 12, for instance, counts as 9 and gets the kEn entries.
constexpr int kDa = 6, kDe = 7, kEn = 9, kEs = 10;

// Appends one file entry per name, same name on both sides.
void Files(std::vector<ManifestEntry>& t, G group, L by, int lang, R root,
           std::initializer_list<const char*> names) {
    for (const char* name : names) t.push_back({group, by, lang, name, root, name, false});
}

// A settings file stored with the extension .in_ and installed as .ini.
void Renamed(std::vector<ManifestEntry>& t, G group, L by, int lang, R root,
             const std::string& source, const std::string& target) {
    t.push_back({group, by, lang, source, root, target, false});
}

// Source and target end in a backslash, except that an empty target means the root folder itself.
void Folder(std::vector<ManifestEntry>& t, G group, L by, int lang, const std::string& source,
            R root, const std::string& target) {
    t.push_back({group, by, lang, source, root, target, true});
}

// The Builder's ten libraries; the check compares the first nine.
const char* const kBuilderLibraries[] = {
    "BldCore.dll", "BldGrid.dll", "BldDict.dll",  "BldFill.dll", "BldFile.dll",
    "BldView.dll", "BldText.dll", "BldPrint.dll", "BldLang.dll", "BldHelp.dll",
};
// The Drawer's twelve libraries in the order it installs them; the check adds a
// thirteenth of the family that it does not install.
const char* const kDrawerCommonLibraries[] = {"DrwCore.dll", "DrwFont.dll"};
// Kept apart from the late libraries because Sample2.ktd is copied between the two lists.
const char* const kDrawerSampleLibraries[] = {"DrwPaint.dll", "DrwGrid.dll",   "DrwText.dll",
                                              "DrwPrint.dll", "DrwExport.dll", "DrwImage.dll",
                                              "DrwZoom.dll"};
const char* const kDrawerLateLibraries[] = {"DrwClip.dll", "DrwUndo.dll", "DrwHelp.dll"};
const char* const kDrawerCheckOnly = "DrwCheck.dll";

// The files of the dictionaries an edition ships (shared/DictionaryCatalogue.h),
// in copy order: each dictionary's word file and then its synonym files, but for
// the German edition, which copies the normal dictionary's files and then the
// crossword one's in an order of its own.
std::vector<std::string> EditionDictionaryFiles(int edition) {
    // The order is written out here and does not follow the catalogue, so a further German
    // dictionary has to be added to this list as well.
    if (edition == kDe) {
        const shared::DictionaryInfo& crossword = shared::DictionaryByNumber(1);
        const shared::DictionaryInfo& normal = shared::DictionaryByNumber(2);
        return {normal.WordFile(),        normal.SynonymFile2(), normal.SynonymFile1(),
                crossword.SynonymFile2(), crossword.WordFile(),  crossword.SynonymFile1()};
    }
    std::vector<std::string> names;
    // The loop variable is a copy because the elements of an initializer list are const and could
    // not be moved from. An edition without dictionaries in the catalogue gives an empty list.
    for (const shared::DictionaryInfo& d : shared::kDictionaries)
        if (d.Edition == edition)
            for (std::string name : {d.WordFile(), d.SynonymFile1(), d.SynonymFile2()})
                names.push_back(std::move(name));
    return names;
}

// The place of a push fixes the copy order inside its group, since GroupEntries keeps table order.
// Entries of different groups may interleave, as the picture folders and picture files do near the
// end. Language 0 goes with L::None, where the language is not looked at.
std::vector<ManifestEntry> BuildManifest() {
    std::vector<ManifestEntry> t;

    Files(t, G::Uninstaller, L::None, 0, R::TargetDir, {"UnInst.exe"});
    Files(t, G::DanishStartup, L::Setup, kDa, R::TargetDir, {"Startup.bmp"});

    // The Solver: the executable keeps its name on the medium in every edition.
    for (int lang : {kDa, kDe, kEs, kEn})
        Renamed(t, G::SolverProgram, L::Setup, lang, R::SolverDir, "tarvix.exe",
                SolverTargetName(lang));
    // The help has its own language choice, so it may differ from the executable's. The string
    // behind c_str() lives until Files returns, and by then the entry holds its own copy.
    for (int lang : {kDa, kDe, kEs, kEn})
        Files(t, G::SolverProgram, L::SolverHelp, lang, R::SolverDir,
              {shared::HelpFileName(lang).c_str()});
    for (int lang : {kDa, kDe, kEs, kEn})
        for (const std::string& name : EditionDictionaryFiles(lang))
            t.push_back({G::SolverDictionaries, L::Setup, lang, name, R::SolverDir, name, false});

    // The Builder.
    for (int i = 1; i <= 22; ++i) {
        // Two digits throughout: 1 gives Grid01.skb, 10 gives Grid10.skb and 22 gives Grid22.skb.
        const std::string name =
            "Grid" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".skb";
        t.push_back({G::BuilderTemplates, L::None, 0, name, R::BuilderDir, name, false});
    }
    Files(t, G::BuilderLanguage, L::Builder, kDa, R::BuilderDir,
          {"Bygger.exe", "DK15x15.skb", "DK13x13.skb", "DK11x11.skb", "Bygger.chm", "DKFri.skb",
           "Builder.ini"});
    Renamed(t, G::BuilderLanguage, L::Builder, kDa, R::BuilderDir, "BuilderDA.in_",
            "BuilderDA.ini");
    // The first German template is the standard grid that the common files bring again.
    Files(t, G::BuilderLanguage, L::Builder, kDe, R::BuilderDir,
          {"Generator.exe", "Standard.skb", "D13x13.skb", "D11x11.skb", "DFrei.skb",
           "Generator.chm", "Builder.ini"});
    Renamed(t, G::BuilderLanguage, L::Builder, kDe, R::BuilderDir, "BuilderDE.in_",
            "BuilderDE.ini");
    // Three calls for Spanish, because the renamed file comes between Builder.ini and
    // BuilderES2.ini in copy order.
    Files(t, G::BuilderLanguage, L::Builder, kEs, R::BuilderDir, {"Builder.ini"});
    Renamed(t, G::BuilderLanguage, L::Builder, kEs, R::BuilderDir, "BuilderES.in_",
            "BuilderES.ini");
    Files(t, G::BuilderLanguage, L::Builder, kEs, R::BuilderDir,
          {"BuilderES2.ini", "Constructor.exe", "Constructor.chm"});
    Files(t, G::BuilderLanguage, L::Builder, kEn, R::BuilderDir, {"Builder.chm", "Builder.exe"});
    Renamed(t, G::BuilderLanguage, L::Builder, kEn, R::BuilderDir, "BuilderEN.in_",
            "BuilderEN.ini");
    Files(t, G::BuilderLanguage, L::Builder, kEn, R::BuilderDir,
          {"US15x15.skb", "US13x13.skb", "US11x11.skb", "USFree.skb"});

    Files(t, G::BuilderCommon, L::None, 0, R::BuilderDir, {"Readme.txt", "License.txt"});
    // Goes extension by extension: Model1.skb to Model6.skb, then the six .ktd and the six .vej
    // files, 18 entries in all.
    for (const char* ext : {".skb", ".ktd", ".vej"})
        for (int i = 1; i <= 6; ++i) {
            const std::string name = "Model" + std::to_string(i) + ext;
            t.push_back({G::BuilderCommon, L::None, 0, name, R::BuilderDir, name, false});
        }
    Files(t, G::BuilderCommon, L::None, 0, R::BuilderDir,
          {"Standard.skb", "Changes.txt", "Builder.par", "Grid.par"});
    for (const char* lib : kBuilderLibraries)
        Files(t, G::BuilderCommon, L::None, 0, R::BuilderDir, {lib});

    Folder(t, G::BuilderFolders, L::Builder, kDa, "Model\\", R::BuilderDir, "Model\\");
    Folder(t, G::BuilderFolders, L::Builder, kDa, "Vej\\", R::BuilderDir, "Vej\\");
    // The target is empty because StorageDir already ends in the language's folder name: for a
    // Danish Builder the contents of "DK\Lager\" go straight into TargetDir + "Lager\".
    Folder(t, G::BuilderFolders, L::Builder, kDa, "DK\\Lager\\", R::StorageDir, "");
    const std::pair<int, const char*> storages[] = {
        {kDe, "D\\Lagern\\"}, {kEs, "Es\\Magasin\\"}, {kEn, "Us\\Store\\"}};
    for (const auto& [lang, storage] : storages) {
        Folder(t, G::BuilderFolders, L::Builder, lang, "Skabelon\\", R::BuilderDir, "Skabelon\\");
        Folder(t, G::BuilderFolders, L::Builder, lang, "Walk\\", R::BuilderDir, "Walk\\");
        Folder(t, G::BuilderFolders, L::Builder, lang, storage, R::StorageDir, "");
    }

    const std::pair<int, std::vector<const char*>> dictionaries[] = {
        {kDa, {"DkOrd1.dic", "DkOrd2.dic", "DkOrd3.dic", "DkOrd4.dic"}},
        {kDe,
         {"DeWort1.dic", "DeWort2.dic", "DeWort3.dic", "DeWort4.dic", "DeWort5.dic",
          "DeWort6.dic"}},
        {kEs, {"EsPal1.dic", "EsPal2.dic", "EsPal3.dic", "EsPal4.dic", "EsPal5.dic"}},
        {kEn, {"UsWord1.dic", "UsWord2.dic", "UsWord3.dic", "UsWord4.dic"}},
    };
    // The "Dic\" prefix belongs to the source only, as SharedDicDir already ends in it:
    // "Dic\DeWort1.dic" on the medium becomes DeWort1.dic in SharedDicDir.
    for (const auto& [lang, names] : dictionaries)
        for (const char* name : names)
            t.push_back({G::BuilderDictionaries, L::Builder, lang, std::string("Dic\\") + name,
                         R::SharedDicDir, name, false});

    // The Drawer.
    for (int lang : {kDa, kDe, kEs, kEn}) {
        Files(t, G::DrawerLanguage, L::Drawer, lang, R::DrawerDir,
              {DrawerExecutable(lang).c_str(), DrawerHelpFile(lang).c_str(), "Drawer.cls"});
    }
    // The two libraries stand at either end with the .hac files between them, so they are named by
    // index and not looped over.
    Files(t, G::DrawerCommon, L::None, 0, R::DrawerDir,
          {kDrawerCommonLibraries[0], "Grammar.hac", "Words1.hac", "Words2.hac",
           kDrawerCommonLibraries[1]});
    Renamed(t, G::DrawerCommon, L::None, 0, R::DrawerDir, "Drawer.in_", DrawerSettingsFile());
    Files(t, G::DrawerCommon, L::None, 0, R::DrawerDir, {"Drawer.cnf"});

    for (int lang : {kDa, kDe, kEs, kEn}) {
        const std::string data = DrawerWordListData(lang);
        // Swaps the four characters of ".dat" for ".idx": Palabras.dat has 12 characters, the
        // first 8 are kept, and the result is Palabras.idx.
        const std::string index = data.substr(0, data.size() - 4) + ".idx";
        Files(t, G::DrawerWordList, L::Drawer, lang, R::DrawerDir, {data.c_str(), index.c_str()});
    }

    Files(t, G::DrawerSamples, L::None, 0, R::DrawerDir, {"Sample1.ktd"});
    for (const char* lib : kDrawerSampleLibraries)
        Files(t, G::DrawerSamples, L::None, 0, R::DrawerDir, {lib});
    Files(t, G::DrawerSamples, L::None, 0, R::DrawerDir, {"Sample2.ktd"});
    for (const char* lib : kDrawerLateLibraries)
        Files(t, G::DrawerSamples, L::None, 0, R::DrawerDir, {lib});

    // Pictures go below TargetDir, not DrawerDir. Only Danish changes the folder name, from
    // "BMPS\A\" to "Billeder\A\"; the others keep "Bmps\A\". English comes first, and as
    // MediumFiles keeps the first spelling it meets, the medium gets "Bmps\".
    for (int lang : {kEn, kDe, kEs, kDa}) {
        const std::string from = lang == kDa ? "BMPS\\" : "Bmps\\";
        const std::string to = lang == kDa ? "Billeder\\" : "Bmps\\";
        for (const char* sub : {"A\\", "B\\", "C\\"})
            Folder(t, G::DrawerPictureFolders, L::Drawer, lang, from + sub, R::TargetDir, to + sub);
        t.push_back({G::DrawerPictureFile, L::Drawer, lang, from + "Default.bmp", R::TargetDir,
                     to + "Default.bmp", false});
    }

    // The library checks compare what the copies above would bring.
    for (int i = 0; i < 9; ++i)
        Files(t, G::BuilderLibraryCheck, L::None, 0, R::BuilderDir, {kBuilderLibraries[i]});
    for (const char* lib : kDrawerCommonLibraries)
        Files(t, G::DrawerLibraryCheck, L::None, 0, R::DrawerDir, {lib});
    for (const char* lib : kDrawerSampleLibraries)
        Files(t, G::DrawerLibraryCheck, L::None, 0, R::DrawerDir, {lib});
    for (const char* lib : kDrawerLateLibraries)
        Files(t, G::DrawerLibraryCheck, L::None, 0, R::DrawerDir, {lib});
    // No copying group lists this library, so this entry alone brings it onto the German medium.
    Files(t, G::DrawerLibraryCheck, L::None, 0, R::DrawerDir, {kDrawerCheckOnly});
    return t;
}

// Gives one of the four table codes, or 0 for None, which is no language's code. GroupEntries
// accepts None entries before it asks here.
int SelectedLanguage(LanguageBy by, const TSetupState& s) {
    switch (by) {
        case LanguageBy::Setup:
            return LanguageChoice(s.SetupLanguage);
        case LanguageBy::SolverHelp:
            return LanguageChoice(s.SolverHelpLanguage);
        case LanguageBy::Builder:
            return LanguageChoice(s.BuilderLanguage);
        case LanguageBy::Drawer:
            return LanguageChoice(s.DrawerLanguage);
        case LanguageBy::None:
            break;
    }
    return 0;
}

// Returns the bytes as written, while AnsiByLanguage converts from UTF-8. Names passed here must
// therefore be Windows-1252 already, as the Spanish Drawer folder in ComputeFolders is.
const char* ByLanguage(int code, const char* da, const char* de, const char* es, const char* en) {
    switch (LanguageChoice(code)) {
        case kDa:
            return da;
        case kDe:
            return de;
        case kEs:
            return es;
        default:
            return en;
    }
}

}  // namespace

// The way through shared::Language and back makes the table, the folders and the medium agree on
// what an unlisted code means.
int LanguageChoice(int code) { return shared::CodeOf(shared::LanguageOf(code)); }

const char* TextByLanguage(int code, const char* da, const char* de, const char* es,
                           const char* en) {
    return shared::ForLanguage(code, da, de, es, en);
}

// An accented letter takes two bytes in the UTF-8 source and one in the result. Joined to a path
// unconverted, it would name a different folder.
std::string AnsiByLanguage(int code, const char* da, const char* de, const char* es,
                           const char* en) {
    return platform::Utf8ToAnsi(TextByLanguage(code, da, de, es, en));
}

// The table is built on the first call and then kept, so references to it and its entries stay
// good until the program ends. It is const, so callers share it without copying.
const std::vector<ManifestEntry>& Manifest() {
    static const std::vector<ManifestEntry> table = BuildManifest();
    return table;
}

// Each entry is tested against its own language field, so one group can mix languages: with German
// setup and Spanish solver help, SolverProgram yields the German executable entry and the Spanish
// help file. Only languages are checked here; whether a compact choice or a refused question skips
// the group is for the caller to decide.
std::vector<ManifestEntry> GroupEntries(ManifestGroup group, const TSetupState& state) {
    std::vector<ManifestEntry> out;
    for (const auto& e : Manifest())
        if (e.group == group &&
            (e.by == LanguageBy::None || e.language == SelectedLanguage(e.by, state)))
            out.push_back(e);
    return out;
}

// The base and the folder name are joined without a separator, so the base has to bring its own:
// "C:\" and "Puzzle" give "C:\Puzzle\" as TargetDir and "C:\Puzzle\Tarvix\" as SolverDir.
// BuilderDir and StorageDir both follow BuilderLanguage, the field that also selects the Builder's
// entries, so sources and targets match even when the Drawer has another language.
InstallFolders ComputeFolders(const TSetupState& s, const std::string& sourceDir) {
    InstallFolders f;
    f.SourceDir = sourceDir;
    f.TargetDir = platform::IncludeTrailingBackslash(s.TargetBaseDir + s.TargetFolder);
    f.SolverDir = f.TargetDir + "Tarvix\\";
    f.BuilderDir = f.TargetDir + ByLanguage(s.BuilderLanguage, "Bygger\\", "Builder\\",
                                            "Construc\\", "Builder\\");
    // The Spanish name is split into two literals because a hex escape takes in every hex digit
    // after it; written in one piece, the "a" of "ar" would become part of \xF1.
    f.DrawerDir = f.TargetDir + ByLanguage(s.DrawerLanguage, "Tegner\\", "Draw\\",
                                           "Dise\xF1"
                                           "ar\\",
                                           "Draw\\");
    f.SharedDicDir = f.TargetDir + "Dic\\";
    f.StorageDir =
        f.TargetDir + ByLanguage(s.BuilderLanguage, "Lager\\", "Lagern\\", "Magasin\\", "Store\\");
    return f;
}

// The result refers into f and is good only as long as f lives, so do not keep it from a
// temporary. TargetDir is returned after the switch, which gives every path a return value.
const std::string& RootFolder(const InstallFolders& f, TargetRoot root) {
    switch (root) {
        case TargetRoot::SolverDir:
            return f.SolverDir;
        case TargetRoot::BuilderDir:
            return f.BuilderDir;
        case TargetRoot::DrawerDir:
            return f.DrawerDir;
        case TargetRoot::SharedDicDir:
            return f.SharedDicDir;
        case TargetRoot::StorageDir:
            return f.StorageDir;
        case TargetRoot::TargetDir:
            break;
    }
    return f.TargetDir;
}

// No LanguageChoice is needed: only 10 is special, and each other code gives the common name.
std::string SolverTargetName(int setupLanguage) {
    return setupLanguage == kEs ? "Revodazo.exe" : "tarvix.exe";
}
// BuildManifest writes the same names out under BuilderLanguage, so renaming a Builder program,
// help or settings file means changing both places.
std::string BuilderExecutable(int lang) {
    return ByLanguage(lang, "Bygger.exe", "Generator.exe", "Constructor.exe", "Builder.exe");
}
std::string BuilderHelpFile(int lang) {
    return ByLanguage(lang, "Bygger.chm", "Generator.chm", "Constructor.chm", "Builder.chm");
}
std::string BuilderSettingsFile(int lang) {
    return ByLanguage(lang, "BuilderDA.ini", "BuilderDE.ini", "BuilderES.ini", "BuilderEN.ini");
}
std::string DrawerExecutable(int lang) {
    return ByLanguage(lang, "Tegner.exe", "Zeichner.exe", "Disenador.exe", "Drawer.exe");
}
std::string DrawerHelpFile(int lang) {
    return ByLanguage(lang, "Tegner.chm", "Zeichner.chm", "Disenador.chm", "Drawer.chm");
}
// The target of Drawer.in_ in every language, whereas the Builder's settings name changes with its
// language.
std::string DrawerSettingsFile() { return "Drawer.ini"; }
// The names must keep a three-letter extension, since BuildManifest cuts four characters off to
// name the index. Danish and German share a name, so the medium holds that pair once.
std::string DrawerWordListData(int lang) {
    return ByLanguage(lang, "Ordliste.dat", "Ordliste.dat", "Palabras.dat", "Wordlist.dat");
}

std::vector<std::string> FolderStandInFiles(const std::string& folder) {
    std::string last = folder;
    // Without the closing backslash the last folder can be read as a file name: "Bmps\A\" becomes
    // "Bmps\A" and then "A".
    if (!last.empty() && last.back() == '\\') last.pop_back();
    last = platform::ExtractFileName(last);
    const std::string upper = platform::AnsiUpperCase(last);
    const char* ext = ".dat";
    // The extension follows the last folder name, whatever its case. One-letter names are the
    // picture folders A, B and C; the storage folders, such as Lager or Store, fall through to
    // .ktd.
    if (upper == "MODEL" || upper == "SKABELON")
        ext = ".skb";
    else if (upper == "VEJ" || upper == "WALK")
        ext = ".vej";
    else if (upper.size() == 1)
        ext = ".bmp";
    else
        ext = ".ktd";
    std::vector<std::string> out;
    // The folder still has its backslash here, so "Walk\" gives "Walk\Walk1.vej" to
    // "Walk\Walk3.vej".
    for (int i = 1; i <= 3; ++i) out.push_back(folder + last + std::to_string(i) + ext);
    return out;
}

std::vector<MediumFile> MediumFiles(int setupLanguage) {
    using K = MediumFile::Kind;
    std::vector<MediumFile> out;
    std::set<std::string> seen;
    // Windows file names ignore case, so the upper-case path is the key. The first add decides
    // both spelling and kind; Drawer.cls, listed for four languages, comes out once.
    auto add = [&](const std::string& path, K kind) {
        if (seen.insert(platform::AnsiUpperCase(path)).second) out.push_back({path, kind});
    };
    const int edition = LanguageChoice(setupLanguage);
    add("UnInst.exe", K::Uninstaller);
    if (edition == kDa) add("Startup.bmp", K::Bitmap);
    add("tarvix.exe", K::Solver);
    // All four help files go on the medium, because the help language is chosen apart from the
    // edition.
    for (int lang : {kEn, kDa, kDe, kEs}) add(shared::HelpFileName(lang), K::SolverHelp);
    for (const auto& e : Manifest())
        if (e.group == ManifestGroup::SolverDictionaries && e.language == edition)
            add(e.source, K::SolverDictionary);
    add("Fonts\\techncln.ttf", K::Font);
    add("Fonts\\techncli.ttf", K::Font);
    // Only the German edition installs the companions, in any of their languages.
    if (edition == kDe) {
        // No language test here: the companions' languages are free choices, so the entries of all
        // four are needed. The library check groups are included too.
        for (const auto& e : Manifest()) {
            // These groups were dealt with above for this edition. Without the skip, the other
            // editions' dictionaries and the Danish bitmap would be added as companion files.
            switch (e.group) {
                case ManifestGroup::Uninstaller:
                case ManifestGroup::DanishStartup:
                case ManifestGroup::SolverProgram:
                case ManifestGroup::SolverDictionaries:
                    continue;
                default:
                    break;
            }
            if (e.folder) {
                for (const auto& f : FolderStandInFiles(e.source)) add(f, K::CompanionFile);
            } else {
                const std::string upper = platform::AnsiUpperCase(e.source);
                const bool exe = upper.size() > 4 && upper.substr(upper.size() - 4) == ".EXE";
                add(e.source, exe ? K::CompanionExecutable : K::CompanionFile);
            }
        }
    }
    return out;
}

}  // namespace setup
