// Several installations in one prefix: removing one takes exactly what it made
// and nobody else uses, sets the shared registry values back to the remaining
// installation's, keeps a program group another installation still uses, keeps
// the files the user declined to overwrite, and speaks the edition's language.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DesktopEntry.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Text.h"
#include "setup/install/Manifest.h"
#include "setup/uninst/MachineFixture.h"
#include "shared/ComRegUnit.h"

namespace fs = std::filesystem;
using namespace uninsttest;

namespace {

int32_t ProductInteger(const char* product, const char* section, const char* name) {
    return shared::ReadProductInteger(product, section, name, shared::kSetupNotFound);
}

class SideBySide : public MachineTest {
  protected:
    // The machine's files and registry at one moment.
    struct Snapshot {
        std::vector<std::string> prefix, xdg, registry;
    };
    Snapshot Take() { return {Files(platform::PrefixDir()), Files(FXdg.Root()), RegistryDump()}; }
    void ExpectSame(const Snapshot& a, const Snapshot& b) {
        EXPECT_EQ(a.prefix, b.prefix);
        EXPECT_EQ(a.xdg, b.xdg);
        EXPECT_EQ(a.registry, b.registry);
    }
    void ExpectComplete(const uninst::Plan& plan) {
        EXPECT_TRUE(plan.Complete()) << uninst::ReportDetails(plan);
    }
};

TEST_F(SideBySide, RemovingTheLaterEditionGivesTheEarlierOneItsSettingsBack) {
    ASSERT_TRUE(Install(10, "Crucigramas", "Crucigramas"));
    const Snapshot spanishAlone = Take();
    ASSERT_TRUE(Install(9, "Crossword", "Crossword"));
    EXPECT_EQ(ProductInteger("Tarvix", "Language", "MainLanguage"), 9);

    const uninst::Plan english = Uninstall("Crossword");
    ExpectComplete(english);
    EXPECT_EQ(english.language, 9);
    // The Spanish solver starts in Spanish, with its own dictionary and medium.
    EXPECT_EQ(ProductInteger("Tarvix", "Language", "MainLanguage"), 10);
    EXPECT_EQ(ProductInteger("Tarvix", "Dictionary", "DictionaryNo"), 5);
    EXPECT_EQ(shared::ReadProductString("Tarvix", "InstallDir", "Path"), Medium(10));
    EXPECT_TRUE(Mentions(Lines(english, uninst::Outcome::Done),
                         "MainLanguage: the value of the "
                         "installation in C:\\Program "
                         "Files\\Crucigramas\\"));
    // Everything as it was with the Spanish edition alone.
    ExpectSame(Take(), spanishAlone);

    const uninst::Plan spanish = Uninstall("Crucigramas");
    ExpectComplete(spanish);
    EXPECT_EQ(spanish.language, 10);
    EXPECT_NE(uninst::ReportDetails(spanish).find("Quitado:"), std::string::npos);
    ExpectAsBefore();
}

TEST_F(SideBySide, RemovingTheEarlierEditionTakesItsShortcutsWhateverTheRegistrationSays) {
    ASSERT_TRUE(Install(10, "Crucigramas", "Crucigramas"));
    ASSERT_TRUE(Install(9, "Crossword", "Crossword"));
    const Snapshot both = Take();
    const std::string spanishGroup = Host(FPrograms + "Crucigramas");
    const std::string englishGroup = Host(FPrograms + "Crossword");
    ASSERT_TRUE(fs::exists(platform::GroupMenuFile(spanishGroup)));

    // The registration names the English folder; the Spanish links, entries and
    // submenu go all the same, and the settings stay the English ones.
    const uninst::Plan spanish = Uninstall("Crucigramas");
    ExpectComplete(spanish);
    EXPECT_FALSE(fs::exists(spanishGroup));
    EXPECT_FALSE(fs::exists(platform::GroupMenuFile(spanishGroup)));
    EXPECT_TRUE(platform::ShortcutEntriesInFolder(spanishGroup).empty());
    EXPECT_FALSE(fs::exists(Host(Target("Crucigramas"))));
    EXPECT_EQ(ProductInteger("Tarvix", "Language", "MainLanguage"), 9);
    EXPECT_EQ(shared::ReadProductString("Tarvix", "UnInstallInfo", "InstalledTo"),
              Target("Crossword"));
    // The English installation is as it was.
    EXPECT_TRUE(fs::exists(platform::GroupMenuFile(englishGroup)));
    EXPECT_EQ(platform::ShortcutEntriesInFolder(englishGroup).size(), 2u);
    EXPECT_EQ(Take().registry, both.registry);

    ExpectComplete(Uninstall("Crossword"));
    ExpectAsBefore();
}

TEST_F(SideBySide, AProgramGroupStaysWhileAnotherInstallationUsesIt) {
    ASSERT_TRUE(Install(7, "Zemble", "Crossword"));
    const Snapshot germanAlone = Take();
    ASSERT_TRUE(Install(9, "Crossword", "Crossword"));
    const std::string group = Host(FPrograms + "Crossword");
    EXPECT_EQ(platform::ShortcutEntriesInFolder(group).size(), 8u);

    const uninst::Plan english = Uninstall("Crossword");
    ExpectComplete(english);
    // The German links, their entries, the submenu and the companions' class
    // keys stay; the settings are the German ones again.
    EXPECT_EQ(platform::ShortcutEntriesInFolder(group).size(), 6u);
    EXPECT_TRUE(fs::exists(platform::GroupMenuFile(group)));
    EXPECT_TRUE(fs::exists(platform::GroupDirectoryFile(group)));
    EXPECT_TRUE(Mentions(Lines(english, uninst::Outcome::Planned),
                         "still used by the installation in C:\\Program Files\\Zemble\\"));
    EXPECT_EQ(ProductInteger("Tarvix", "Language", "MainLanguage"), 7);
    ExpectSame(Take(), germanAlone);

    const uninst::Plan german = Uninstall("Zemble");
    ExpectComplete(german);
    EXPECT_EQ(german.language, 7);
    EXPECT_FALSE(fs::exists(group));
    ExpectAsBefore();
}

TEST_F(SideBySide, TheUninstallersEntrySitsInTheGroupInTheEditionsLanguage) {
    const std::string folder = platform::Utf8ToAnsi("Kreuzworträtsel");
    ASSERT_TRUE(Install(7, "Zemble", folder));
    const std::string group = Host(FPrograms + folder);
    const std::string entry = platform::UninstallEntryFile(Host(Target("Zemble")));
    const std::string text = testsupport::ReadHostFile(entry);
    EXPECT_NE(text.find("\nName=Deinstallieren\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Categories=" + platform::GroupCategory(group) + ";"), std::string::npos);
    EXPECT_NE(text.find("\nExec=\"" + Host(Target("Zemble") + "UnInst.exe") + "\"\n"),
              std::string::npos)
        << text;
    // The Start menu folder keeps exactly the links the Parts list.
    size_t links = 0;
    for (const auto& e : fs::directory_iterator(group)) links += e.path().extension() == ".lnk";
    EXPECT_EQ(links, 6u);
    ExpectComplete(Uninstall("Zemble"));
    EXPECT_FALSE(fs::exists(entry));
}

TEST_F(SideBySide, AFileTheUserKeptAtAReinstallationStaysTheUsers) {
    ASSERT_TRUE(Install(7, "Zemble", "Crossword"));
    // The user changes a Builder dictionary; the second installation asks, and
    // the user keeps the changes (No).
    setup::TSetupState s = State(7, "Zemble", "Crossword");
    const auto dictionaries = setup::GroupEntries(setup::ManifestGroup::BuilderDictionaries, s);
    ASSERT_FALSE(dictionaries.empty());
    const std::string dictionary = Target("Zemble") + "Dic\\" + dictionaries[0].target;
    const std::string mine(1000, 'm');
    testsupport::WriteHostFile(Host(dictionary), mine);
    QuietPage page;
    page.answers = {7};
    ASSERT_TRUE(Install(s, page));
    ASSERT_EQ(testsupport::ReadHostFile(Host(dictionary)), mine);

    const uninst::Plan plan = Uninstall("Zemble");
    ExpectComplete(plan);
    EXPECT_EQ(testsupport::ReadHostFile(Host(dictionary)), mine);
    EXPECT_TRUE(Mentions(Lines(plan, uninst::Outcome::Planned),
                         platform::AnsiToUtf8(dictionary) + ": Sie haben Ihre eigene Fassung "
                                                            "behalten"));
    // Everything else went.
    EXPECT_EQ(Files(Host(Target("Zemble"))),
              (std::vector<std::string>{"Dic/" + dictionaries[0].target}));
}

}  // namespace
