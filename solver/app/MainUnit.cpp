#include "solver/app/MainUnit.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/qt/AnsiText.h"
#include "shared/CommonUnit.h"
#include "solver/app/LetImg.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/SplashUnit.h"
#include "solver/app/Unit2.h"

TfrmMain* frmMain = nullptr;

namespace {

std::function<void()> gTerminateHandler;

}  // namespace

bool TFontDialog::Execute(QWidget* parent) {
    app::FontSpec chosen = Font;
    if (!app::CurrentAppDialogs().ExecuteFontDialog(parent, chosen)) return false;
    Font = chosen;
    return true;
}

bool TPrintDialog::Execute(QWidget* parent, QPrinter& printer) {
    return app::CurrentAppDialogs().ExecutePrintDialog(parent, printer);
}

// --- Construction ----------------------------------------------------------------

TfrmMain::TfrmMain(QWidget* parent, int initialClientWidth)
    : QMainWindow(parent),
      FDictionary(std::make_unique<engine::Dictionary>()),
      FSynonymPager(std::make_unique<engine::SynonymPager>(*FDictionary)),
      SynonymWordLinks(FSynonymPager->SynonymWordLinks),
      SynonymNextOffset(FSynonymPager->SynonymNextOffset),
      SynonymGroupOffset(FSynonymPager->SynonymGroupOffset),
      UseSynonymFile1(FSynonymPager->UseSynonymFile1) {
    setObjectName(QStringLiteral("frmMain"));
    CreateControls(std::max(initialClientWidth, kDesignedClientWidth));
    CreateMenu();
    qApp->installEventFilter(this);
    FormCreate();
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    FormDestroy();
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::SetTerminateHandler(std::function<void()> handler) {
    gTerminateHandler = std::move(handler);
}

void TfrmMain::ApplicationTerminate() {
    FTerminateRequested = true;
    if (gTerminateHandler) {
        gTerminateHandler();
        return;
    }
    // Like a quit message: ends the message loop that is running, or the next one
    // to start.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// --- FormCreate --------------------------------------------------

void TfrmMain::FormCreate() {
    SynonymGroupOffset = -1;
    CellMask.clear();
    CellSets = {};

    SetTexts();

    FirstActivation = true;
    AdvancedMode = false;

    BuildResultPages();
    FAnagrams.SetTexts(shared::GetMainLanguage());

    TabsInUse = 1;
    CurrentTab = 0;
    WordLimit = 20;

    LoadSettings();
    SelectDictionary(DictionaryNumber);

    for (auto& links : TabWordLinks) links.Clear();
    SynonymNextOffset = -1;
    SynonymWordLinks.Clear();

    // Rounded as the run-time rounds: a half goes to the even neighbour (nearbyint
    // in the default rounding mode), not away from zero.
    const QFontMetrics fm(lblSynonyms->font());
    panSynonyms->setFixedHeight(static_cast<int>(std::nearbyint(1.3 * fm.height())));
    panSplitter->move(
        centralWidget()->width() -
            static_cast<int>(std::nearbyint(2.0 * fm.horizontalAdvance(lblSynonyms->text()))),
        panSplitter->y());

    FormResize();
    Timer1->start();
    // The idle handler: the event loop is about to wait for more events.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &DemoIdleHandler);
}

QString TfrmMain::TabCaption(int index) const {
    QString text = PageControl1->tabText(index);
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text;
}

void TfrmMain::SetTabCaption(int index, const QString& caption) {
    QString text = caption;
    text.replace(QStringLiteral("&"), QStringLiteral("&&"));
    PageControl1->setTabText(index, text);
}

void TfrmMain::PageControl1Change(int index) {
    if (FChangingPage) return;
    FSynonymPager->ForgetGroup();
    RenderSynonyms(false);
    const TabControls c = FindTabControls(PageControl1->widget(index));
    // A tab that holds an anagram search shows its question; its caption is no mask.
    const bool anagrams = AnagramMode && FAnagrams.HasQuestion(index);
    if (c.Edit && c.Row) {
        if (anagrams)
            FAnagrams.ShowQuestion(index);
        else
            c.Edit->setText(TabCaption(index));
        c.Edit->setFocus();
        CellMask = c.Row->GetMask(CellSets);
    }
    TopPanelResize();
}

void TfrmMain::spbtnSearchClick() {
    if (AdvancedMode)
        SimpleSearch1Click();
    else
        AdvancedSearch1Click();
    // In demonstration mode the switch is refused; the button shows the mode in force.
    spbtnSearch->setChecked(AdvancedMode);
}

void TfrmMain::AdvancedSearch1Click() {
    if (DemoModeOn()) {
        AdvancedSearch1->setChecked(AdvancedMode);
        return;
    }
    AdvancedSearch1->setChecked(true);
    SimpleSearch1->setChecked(false);
    AnagramSearch1->setChecked(false);
    AnagramMode = false;
    FAnagrams.Show(false);
    AdvancedMode = true;
    for (QWidget* sheet : TabSheets)
        if (const TabControls c = FindTabControls(sheet); c.Row) c.Row->show();
    TopPanelResize();
    spbtnSearch->setChecked(true);
}

void TfrmMain::SimpleSearch1Click() {
    SimpleSearch1->setChecked(true);
    AdvancedSearch1->setChecked(false);
    AnagramSearch1->setChecked(false);
    AnagramMode = false;
    FAnagrams.Show(false);
    AdvancedMode = false;
    for (QWidget* sheet : TabSheets)
        if (const TabControls c = FindTabControls(sheet); c.Row) c.Row->hide();
    TopPanelResize();
    spbtnSearch->setChecked(false);
}

void TfrmMain::AnagramSearch1Click() {
    if (DemoModeOn()) {
        AnagramSearch1->setChecked(AnagramMode);
        return;
    }
    if (AdvancedMode) SimpleSearch1Click();
    AnagramSearch1->setChecked(true);
    SimpleSearch1->setChecked(false);
    AdvancedSearch1->setChecked(false);
    AnagramMode = true;
    FAnagrams.Show(true);
    TopPanelResize();
    spbtnSearch->setChecked(false);
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Edit) c.Edit->setFocus();
    // The index is built now rather than at the first search, which then answers
    // at once; a dictionary that cannot be read tells so at the search.
    try {
        AnagramIndex();
    } catch (const std::exception&) {
    }
}

TfrmMain::AnagramControls TfrmMain::FindAnagramControls(QWidget* sheet) const {
    const auto at = std::find(TabSheets.begin(), TabSheets.end(), sheet);
    if (at == TabSheets.end()) return {};
    return FAnagrams.ControlsOf(static_cast<int>(at - TabSheets.begin()));
}

unsigned char TfrmMain::AnagramKeyPress(const QLineEdit* edit, unsigned char character) const {
    const auto at = std::find(TabSheets.begin(), TabSheets.end(), ActiveSheet());
    return FAnagrams.KeyPress(static_cast<int>(at - TabSheets.begin()), edit, character,
                              FDictionary->Letters());
}

const engine::AnagramIndex& TfrmMain::AnagramIndex() { return FAnagrams.Index(*FDictionary); }

void TfrmMain::LetInputScrollBoxDblClick(QObject* sender) {
    auto* cell = qobject_cast<TLetImage*>(sender);
    if (!cell || !Form2) return;
    QString text = cell->AdvancedSearchStrForChar;
    engine::LetterSet set;
    Form2->EditLetterSet(text, set);
    cell->TakeEditedSet(text, set);
    // Typing goes on in the row: the keys must reach this window again, also where
    // no window manager hands the activation back when the dialog closes.
    activateWindow();
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Edit) c.Edit->setFocus();
}

void TfrmMain::Timer1Timer() {
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Row) c.Row->BlinkCursor();
    DemoStep(FDemoTarget);
}

// --- The demonstration's view of the window ---------------------------------------------

bool TfrmMain::DemoBusy() const { return SearchRunning(); }

bool TfrmMain::DemoCanType() const {
    const TabControls c = FindTabControls(ActiveSheet());
    return c.Edit && c.Button;
}

void TfrmMain::DemoType(const std::string& text) {
    QLineEdit* edit = FindTabControls(ActiveSheet()).Edit;
    if (!edit) return;
    if (text.empty())
        edit->clear();
    else
        edit->setText(AnsiToQString(text));
}

void TfrmMain::DemoSearch() {
    if (QPushButton* button = FindTabControls(ActiveSheet()).Button) button->click();
}

bool TfrmMain::DemoSynonymsOn() const { return sbSynonyms->isChecked(); }

std::optional<int32_t> TfrmMain::DemoFirstMarkedWord() const {
    const int page = PageControl1->currentIndex();
    if (page < 0 || page >= kPageCount) return std::nullopt;
    const engine::WordLinkList& links = TabWordLinks[static_cast<size_t>(page)];
    if (links.Count() == 0 || !links.Objects(0)) return std::nullopt;
    return links.Objects(0)->SynonymLink;
}

void TfrmMain::DemoShowSynonyms(int32_t link) { ShowSynonyms(link, true); }

DemoTarget TfrmMain::DemoTargetOfWindow() {
    DemoTarget t;
    t.busy = [this] { return DemoBusy(); };
    t.canType = [this] { return DemoCanType(); };
    t.type = [this](const std::string& text) { DemoType(text); };
    t.search = [this] { DemoSearch(); };
    t.synonymsOn = [this] { return DemoSynonymsOn(); };
    t.firstMarkedWord = [this] { return DemoFirstMarkedWord(); };
    t.showSynonyms = [this](int32_t link) { DemoShowSynonyms(link); };
    return t;
}

void TfrmMain::Font1Click() {
    if (FontDialog1->Execute(this)) ApplyFont(FontDialog1->Font);
}

void TfrmMain::spdbtnFontClick() { Font1Click(); }

void TfrmMain::HelpTopics1Click() { shared::ShowHelp(); }

void TfrmMain::sbHelpClick() { shared::ShowHelp(); }

void TfrmMain::TenWordsClick() { TenWordsClickFrom(sender()); }

void TfrmMain::TenWordsClickFrom(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    if (!item) return;
    SetDefaultItem(item);
    const int tag = item->property("tag").toInt();
    if (tag >= 1 && tag <= 999)
        WordLimit = tag;
    else if (tag >= 1000)
        DictLanguageTag = tag;
}

void TfrmMain::Dansk1Click() { SelectDictionary(3); }
void TfrmMain::Engelsk1Click() { SelectDictionary(4); }
void TfrmMain::Spansk1Click() { SelectDictionary(5); }
void TfrmMain::Svensk1Click() { SelectDictionary(6); }
void TfrmMain::Svensk2Click() { SelectDictionary(6); }
void TfrmMain::Crossworddictionary1Click() { SelectDictionary(1); }
void TfrmMain::Normal1Click() { SelectDictionary(2); }

void TfrmMain::Exit1Click() { close(); }

void TfrmMain::About1Click() { ShowSplash(true, true, this); }

void TfrmMain::FormActivate() {
    if (!FirstActivation) return;
    FirstActivation = false;
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Edit) c.Edit->setFocus();
    if (QuickStartEnabled && !AdvancedMode && !DemoModeOn() && ShowQuickStart) ShowQuickStart();
}

void TfrmMain::FormDestroy() {
    if (FFormDestroyed) return;
    FFormDestroyed = true;
    Timer1->stop();
    // A file that was never opened cannot be closed cleanly either: after a load
    // that found no files nothing is saved.
    const bool closedCleanly = FDictionary->IsOpen() && FDictionary->CloseFiles();
    if (closedCleanly) SaveSettings();
}
