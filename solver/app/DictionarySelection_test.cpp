/*
 * Tests how the main window finds, loads and switches its dictionaries. One test leaves it without
 * a dictionary and answers its boxes from a script until the program ends. The other compiles a
 * small dictionary for each number, goes through the menu handlers and reads back the alphabet,
 * the check marks and the panel state. That test also moves into the dictionary directory, because
 * the menu looks for word files in the current one.
 */
#include "solver/app/DictionarySelection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <filesystem>
#include <string>
#include <vector>

#include "solver/app/MainWindowTestSupport.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

using windowtest::PutInteger;
using windowtest::PutString;

// Keeps the captions and buttons of the boxes as well.
class BoxRecorder : public windowtest::ScriptedDialogs {
  public:
    std::vector<std::string> captions;
    std::vector<platform::MsgButtons> buttons;
    platform::MsgResult MessageBox(const std::string& caption, const std::string& text,
                                   platform::MsgButtons b, platform::MsgIcon icon) override {
        captions.push_back(caption);
        buttons.push_back(b);
        // The base class still keeps the text and gives the scripted answer.
        return ScriptedDialogs::MessageBox(caption, text, b, icon);
    }
};

// Goes back to the directory the test started in, whatever happens.
class CurrentDirectory {
  public:
    // The old path is read in the initialiser, before the body changes the directory.
    explicit CurrentDirectory(const std::string& dir) : FOld(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~CurrentDirectory() { std::filesystem::current_path(FOld); }

  private:
    std::filesystem::path FOld;
};

class Selection : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Comes after the base SetUp, so that this recorder is in place when a test opens its
        // window.
        platform::SetDialogs(&boxes);
        dictDir = prefix.Scratch() + "/dicts";
    }

    BoxRecorder boxes;
    std::string dictDir;
};

// The answers Ok, Ok, Cancel must give exactly three boxes: each Ok leads to another attempt, and
// Cancel ends the program.
TEST_F(Selection, TheNotFoundBoxSpeaksTheMainLanguageAndAsksAgainUntilCancel) {
    struct Case {
        int language;
        const char* text;
    };
    // Language 29 expects the same text as 9, the English one.
    const Case cases[] = {
        {6,
         "Programmet kan ikke fortsætte, Du er nød til at installere programmet igen, så det kan "
         "finde sine ordbøger."},
        {7, "Das Programm kann nicht fortgesetzt werden bevor den vortenbuch befunden  wird."},
        {10,
         "El programa no puede continuar, Esta obligado a instalar el programa de nuevo para que "
         "pueda encontrar sus diccionarios."},
        {9,
         "The program cannot find the diccionaries - You need to install the program ones moere"},
        {29,
         "The program cannot find the diccionaries - You need to install the program ones moere"},
    };
    // No dictionary anywhere: beside the program, under the recorded path, or here.
    PutString("InstallDir", "Path", *platform::HostToWindows(dictDir) + "\\");
    int ended = 0;
    for (const Case& c : cases) {
        PutInteger("Language", "MainLanguage", c.language);
        shared::ResetLanguageCodes();
        // Assigning keeps the object at its address, so the pointer given to SetDialogs stays good
        // while the records start empty.
        boxes = BoxRecorder{};
        boxes.answers = {platform::MsgResult::Ok, platform::MsgResult::Ok,
                         platform::MsgResult::Cancel};
        TfrmMain& w = Open();
        ASSERT_EQ(boxes.texts.size(), 3u) << c.language;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(boxes.texts[i], c.text) << c.language;
            EXPECT_EQ(boxes.captions[i], w.ProductTitle().toStdString());
            EXPECT_EQ(boxes.buttons[i], platform::MsgButtons::OkCancel);
        }
        EXPECT_FALSE(w.ProductTitle().isEmpty());
        // terminations adds up over the cases, so each must raise it by exactly one.
        EXPECT_EQ(terminations, ++ended) << c.language;
        EXPECT_EQ(boxes.cursor, platform::CursorShape::Default);
        // Every attempt starts under the hourglass.
        int hourglasses = 0;
        for (platform::CursorShape shape : boxes.cursors)
            hourglasses += shape == platform::CursorShape::Hourglass;
        EXPECT_GE(hourglasses, 3);
        // Destroys the window before the next case changes the language and opens another.
        window.reset();
    }
    shared::ResetLanguageCodes();
}

TEST_F(Selection, EachNumberOpensItsOwnFilesChecksOneItemAndResetsThePanels) {
    using Handler = void (TfrmMain::*)();
    struct Case {
        Handler handler;
        int number;
        engine::FileBases bases;
        int language;
        unsigned char marker;  // a header letter only this dictionary has
        const char* item;
    };
    // The last two handlers both choose dictionary 6 and check the same item.
    const Case cases[] = {
        {&TfrmMain::Crossworddictionary1Click,
         1,
         {"d_kss", "d_cs1", "d_cs2"},
         7,
         0xC4,
         "GermanCrossWord1"},
        {&TfrmMain::Normal1Click, 2, {"d_nss", "d_ns1", "d_ns2"}, 7, 0xD6, "GermanNormal1"},
        {&TfrmMain::Dansk1Click, 3, {"dk3", "dks3a", "dks3b"}, 6, 0xC9, "Dansk1"},
        {&TfrmMain::Engelsk1Click, 4, {"us3", "uss3a", "uss3b"}, 9, 0xDC, "Engelsk1"},
        {&TfrmMain::Spansk1Click, 5, {"es3", "ess3a", "ess3b"}, 10, 0xD1, "Spansk1"},
        {&TfrmMain::Svensk2Click, 6, {"SV3", "SVs3a", "SVs3b"}, 6, 0xCB, "Svensk2"},
        {&TfrmMain::Svensk1Click, 6, {"SV3", "SVs3a", "SVs3b"}, 6, 0xCB, "Svensk2"},
    };
    for (const Case& c : cases) {
        engine::WriterOptions options;
        options.language = c.language;
        // The marker shows whose header was loaded. The language could not, since 1 and 2 share
        // language 7, and 3 and 6 share language 6.
        options.alphabet = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + static_cast<char>(c.marker);
        engine::CompileToDir(options, {"ANGER", "RAGE", "CAT"}, {}, dictDir, c.bases);
    }
    UseDictionaries(dictDir, 4);
    TfrmMain& w = Open();
    ASSERT_TRUE(w.Dictionary().IsOpen());
    const CurrentDirectory here(dictDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Both flags are set to the opposite of what the handler must leave, so the reset can be
        // seen.
        w.UseSynonymFile1 = false;
        LetterGridBuilt = true;
        (w.*c.handler)();
        EXPECT_EQ(w.DictionaryNumber, c.number);
        EXPECT_EQ(shared::GetDictionaryLanguage(), c.language);
        EXPECT_TRUE(w.Dictionary().IsOpen());
        EXPECT_TRUE(w.Dictionary().Letters().HasLetter(c.marker));
        // Language 6 seeds A-Z Æ Ø Å before the header's own letters.
        EXPECT_EQ(w.Dictionary().Letters().LetterIndex(0xC6), c.language == 6 ? 27 : -1);
        int checked = 0;
        for (QAction* a :
             {w.Dansk1, w.Engelsk1, w.Spansk1, w.GermanCrossWord1, w.GermanNormal1, w.Svensk2}) {
            checked += a->isChecked();
            EXPECT_EQ(a->isChecked(), a->objectName() == QString::fromLatin1(c.item))
                << a->objectName().toStdString();
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        }
        EXPECT_EQ(checked, 1);
        // These two items repeat the choice between the German dictionaries and are left out of
        // the count above.
        EXPECT_EQ(w.Crossworddictionary1->isChecked(), c.number == 1);
        EXPECT_EQ(w.Normal1->isChecked(), c.number == 2);
        EXPECT_TRUE(w.UseSynonymFile1);
        EXPECT_FALSE(LetterGridBuilt);
    }
    EXPECT_TRUE(boxes.texts.empty());

    // The menu greys an item whose word file is missing from the current directory.
    std::filesystem::remove(dictDir + "/es3.cff");
    // Choosing another dictionary brings the menu up to date, so only the item whose file was
    // removed goes grey.
    w.Dansk1Click();
    EXPECT_FALSE(w.Spansk1->isEnabled());
    EXPECT_TRUE(w.Dansk1->isEnabled());
    EXPECT_TRUE(w.Svensk2->isEnabled());
}

}  // namespace
