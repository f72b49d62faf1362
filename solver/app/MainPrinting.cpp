// The window's printing: what the printer button (and File > Print) prints from
// the tab on show and the synonyms panel. The page layout itself is Printing.cpp,
// which knows nothing of the window, so it is tested on a recording canvas.
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QToolButton>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/qt/AnsiText.h"
#include "shared/CommonUnit.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainUnit.h"
#include "solver/app/Printing.h"

std::optional<app::PrintContent> TfrmMain::PrintContent() const {
    QWidget* sheet = ActiveSheet();
    const QPlainTextEdit* memo = FindTabMemo(sheet);
    if (!memo) return std::nullopt;
    app::PrintContent content;
    const TabControls c = FindTabControls(sheet);
    if (AnagramMode) {
        // The question: the letters with their word lengths, as the tab names it.
        content.Mask = TabCaption(PageControl1->currentIndex());
    } else if (AdvancedMode) {
        if (c.Row) {
            engine::LetterSets sets{};
            content.Mask = AnsiToQString(c.Row->GetMask(sets));
        }
    } else if (c.Edit) {
        content.Mask = c.Edit->text();
    }
    content.ResultLines = app::MemoLines(memo->toPlainText());
    content.SynonymsHeading = TextSynonyms;
    // Only synonyms on show: a panel switched off keeps its last page out of sight,
    // and the printout leaves it out as the window does.
    if (sbSynonyms->isChecked()) content.SynonymLines = app::MemoLines(Memo1->toPlainText());
    return content;
}

void TfrmMain::sbPrintClick() {
    // 300 dots per inch, the resolution the 40-pixel column gap was made for; a PDF
    // file takes it as it stands.
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(300);
    printer.setDocName(ProductTitle());
    if (!PrintDialog1->Execute(this, printer)) return;
    const std::optional<app::PrintContent> content = PrintContent();
    if (!content) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowPrintError();
        return;
    }
    painter.setFont(ResultFont());
    painter.setPen(ResultColor());
    app::PainterCanvas canvas(painter);
    app::PrintResults(canvas, *content);
    if (!painter.end()) ShowPrintError();
}

void TfrmMain::Print1Click() { sbPrintClick(); }

void TfrmMain::ShowPrintError() {
    const char* text = "The printout could not be made: the printer or the file cannot be opened.";
    switch (shared::GetMainLanguage()) {
        case shared::kLangDanish:
            text = "Udskriften kunne ikke laves: printeren eller filen kan ikke åbnes.";
            break;
        case shared::kLangGerman:
            text =
                "Der Ausdruck ist nicht möglich: der Drucker oder die Datei lässt sich nicht "
                "öffnen.";
            break;
        case shared::kLangSpanish:
            text = "No se pudo imprimir: no se puede abrir la impresora o el archivo.";
            break;
        default:
            break;
    }
    platform::CurrentDialogs().MessageBox(ProductTitle().toStdString(), text,
                                          platform::MsgButtons::Ok, platform::MsgIcon::Error);
}
