#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "solver/app/MainUnit.h"

void TfrmMain::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setFont(QApplication::font());

    auto submenu = [](QMenu* owner, QMenuBar* barOwner, const char* name, const char* caption) {
        QMenu* menu = owner ? owner->addMenu(QString::fromUtf8(caption))
                            : barOwner->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        menu->setFont(QApplication::font());
        return menu;
    };
    auto item = [](QMenu* owner, const char* name, const char* caption, int tag = 0) {
        QAction* action = owner->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setProperty("tag", tag);
        action->setData(tag);
        return action;
    };

    File1 = submenu(nullptr, bar, "File1", "&File");
    Print2 = item(File1, "Print2", "&Print");
    Exit1 = item(File1, "Exit1", "E&xit");

    Language1 = submenu(nullptr, bar, "Language1", "Dictionary");
    Dansk1 = item(Language1, "Dansk1", "Danish", 1000);
    Engelsk1 = item(Language1, "Engelsk1", "English", 1001);
    Tysk1 = submenu(Language1, nullptr, "Tysk1", "German");
    Tysk1->menuAction()->setProperty("tag", 1002);
    Tysk1->menuAction()->setData(1002);
    Tysk1->menuAction()->setCheckable(true);
    Tysk1->menuAction()->setVisible(false);
    Crossworddictionary1 = item(Tysk1, "Crossworddictionary1", "Crossword");
    Normal1 = item(Tysk1, "Normal1", "Normal");
    Fransk1 = item(Language1, "Fransk1", "French", 1003);
    Spansk1 = item(Language1, "Spansk1", "Spanish", 1004);
    Hollandsk1 = item(Language1, "Hollandsk1", "Dutch", 1005);
    Norsk1 = item(Language1, "Norsk1", "Norwegian", 1006);
    Svensk1 = item(Language1, "Svensk1", "Swedish", 1007);
    GermanCrossWord1 = item(Language1, "GermanCrossWord1", "GermanCrossWord");
    Italiensk1 = item(Language1, "Italiensk1", "Italien", 1008);
    GermanNormal1 = item(Language1, "GermanNormal1", "GermanNormal");
    Svensk2 = item(Language1, "Svensk2", "Svensk");
    for (QAction* a : {Dansk1, Engelsk1, Crossworddictionary1, Normal1, Spansk1, Svensk1,
                       GermanCrossWord1, GermanNormal1, Svensk2})
        a->setCheckable(true);
    Crossworddictionary1->setChecked(true);
    for (QAction* a : {Fransk1, Hollandsk1, Norsk1, Italiensk1}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    Svensk1->setVisible(false);
    // The radio items show a bullet and exclude each other when checked; none
    // need be checked (Danish and the German and Swedish items are not radio
    // items), so the group is optional.
    auto* radioItems = new QActionGroup(Language1);
    radioItems->setObjectName(QStringLiteral("Language1RadioItems"));
    radioItems->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : {Engelsk1, Tysk1->menuAction(), Spansk1, Svensk1}) {
        radioItems->addAction(a);
        a->setProperty("radioItem", true);
    }
    SetDefaultItem(Spansk1);

    Instilling1 = submenu(nullptr, bar, "Instilling1", "&Setup");
    Font1 = item(Instilling1, "Font1", "Font");
    ChooseNumOfWords = submenu(Instilling1, nullptr, "ChooseNumOfWords", "No of Words");
    TenWords = item(ChooseNumOfWords, "TenWords", " 10 Words", 10);
    TwentyWords = item(ChooseNumOfWords, "TwentyWords", " 20 Words", 20);
    FiftyWords = item(ChooseNumOfWords, "FiftyWords", " 50 Words", 50);
    N100Words1 = item(ChooseNumOfWords, "N100Words1", "100 Words", 100);
    N200Words1 = item(ChooseNumOfWords, "N200Words1", "200 Words", 200);
    N400Words1 = item(ChooseNumOfWords, "N400Words1", "400 Words", 400);
    SetDefaultItem(TwentyWords);
    Search1 = submenu(Instilling1, nullptr, "Search1", "Search");
    SimpleSearch1 = item(Search1, "SimpleSearch1", "Simple Search");
    AdvancedSearch1 = item(Search1, "AdvancedSearch1", "Advanced Search");
    SimpleSearch1->setCheckable(true);
    SimpleSearch1->setChecked(true);
    AdvancedSearch1->setCheckable(true);
    AnagramSearch1 = item(Search1, "AnagramSearch1", "&Anagram Search");
    AnagramSearch1->setCheckable(true);
    Synonyms1 = submenu(Instilling1, nullptr, "Synonyms1", "Synonyms");
    On1 = item(Synonyms1, "On1", "On");
    Off1 = item(Synonyms1, "Off1", "Off");
    On1->setCheckable(true);
    On1->setChecked(true);
    Off1->setCheckable(true);

    Print1 = bar->addAction(QStringLiteral("&Print"));
    Print1->setObjectName(QStringLiteral("Print1"));
    Print1->setVisible(false);

    Help1 = submenu(nullptr, bar, "Help1", "&Help");
    HelpTopics1 = item(Help1, "HelpTopics1", "Help Topics");
    N1 = Help1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    About1 = item(Help1, "About1", "About...");

    connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
    connect(Dansk1, &QAction::triggered, this, &TfrmMain::Dansk1Click);
    connect(Engelsk1, &QAction::triggered, this, &TfrmMain::Engelsk1Click);
    connect(Spansk1, &QAction::triggered, this, &TfrmMain::Spansk1Click);
    connect(Svensk1, &QAction::triggered, this, &TfrmMain::Svensk1Click);
    connect(Svensk2, &QAction::triggered, this, &TfrmMain::Svensk2Click);
    connect(GermanCrossWord1, &QAction::triggered, this, &TfrmMain::Crossworddictionary1Click);
    connect(Crossworddictionary1, &QAction::triggered, this, &TfrmMain::Crossworddictionary1Click);
    connect(GermanNormal1, &QAction::triggered, this, &TfrmMain::Normal1Click);
    connect(Normal1, &QAction::triggered, this, &TfrmMain::Normal1Click);
    for (QAction* a : {Fransk1, Hollandsk1, Norsk1, Italiensk1, TenWords, TwentyWords, FiftyWords,
                       N100Words1, N200Words1, N400Words1})
        connect(a, &QAction::triggered, this, &TfrmMain::TenWordsClick);
    connect(Font1, &QAction::triggered, this, &TfrmMain::Font1Click);
    connect(SimpleSearch1, &QAction::triggered, this, &TfrmMain::SimpleSearch1Click);
    connect(AdvancedSearch1, &QAction::triggered, this, &TfrmMain::AdvancedSearch1Click);
    connect(AnagramSearch1, &QAction::triggered, this, &TfrmMain::AnagramSearch1Click);
    connect(On1, &QAction::triggered, this, &TfrmMain::On1Click);
    connect(Off1, &QAction::triggered, this, &TfrmMain::Off1Click);
    connect(HelpTopics1, &QAction::triggered, this, &TfrmMain::HelpTopics1Click);
    // F1 opens the help wherever the keyboard is in the window.
    HelpTopics1->setShortcut(QKeySequence(Qt::Key_F1));
    HelpTopics1->setShortcutContext(Qt::WindowShortcut);
    connect(About1, &QAction::triggered, this, &TfrmMain::About1Click);
    connect(Print1, &QAction::triggered, this, &TfrmMain::Print1Click);
    connect(Print2, &QAction::triggered, this, &TfrmMain::Print1Click);
}

void TfrmMain::SetDefaultItem(QAction* item) {
    auto* menu = qobject_cast<QMenu*>(item->parent());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
        const bool isDefault = a == item;
        QFont f = a->font();
        f.setBold(isDefault);
        a->setFont(f);
        a->setProperty("default", isDefault);
    }
}
