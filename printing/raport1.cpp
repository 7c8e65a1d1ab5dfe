#include "raport1.h"

#include "PodgladWydruku.h"
#include "codes/CodeArithmetic.h"
#include "codes/Main.h"
#include "platform/ui/Application.h"
#include "platform/graphics/Cp1250.h"

#include <algorithm>
#include <cmath>

TQRWin* QRWin = nullptr;

namespace {

// Rows beyond what any paper could hold; keeps the arithmetic in range
// whatever lengths a page is given.
constexpr double kMostRowsPerPage = 1000000;

// The symbol of an entry's single-byte text: ITF-14 for an entry of 14 or 18
// digits (longer than 15 characters) that is not one for goods of variable
// quantity, EAN for every other.
TBarCodeType SymbolTypeOfEntry(const std::string& text)
{
    return !IsVariableQuantityEntry(text) && text.size() > 15 ? ITF14 : EAN;
}

int ListRowCount()
{
    return MainWin && MainWin->ListaKodow ? MainWin->ListaKodow->RowCount() : 2;
}

} // namespace

TQRWin::TQRWin(TComponent* owner) : TForm(owner)
{
    Publish("PageHeaderBand1BeforePrint", &TQRWin::PageHeaderBand1BeforePrint);
    Publish("RaportQRBeforePrint", &TQRWin::RaportQRBeforePrint);
    Publish("RaportQRNeedData", &TQRWin::RaportQRNeedData);

    ReadResource("QRWin");

    Find(RaportQR, "RaportQR");
    Find(TitleBand1, "TitleBand1");
    Find(ColumnHeaderBand1, "ColumnHeaderBand1");
    Find(DB1, "DB1");
    Find(PageHeaderBand1, "PageHeaderBand1");
    Find(PageFooterBand1, "PageFooterBand1");
    Find(QRSysData1, "QRSysData1");
    Find(QRLabel1, "QRLabel1");
    Find(QRSysData2, "QRSysData2");
    Find(KodEAN1, "KodEAN1");
    Find(QRLabel2, "QRLabel2");
    Find(KodEAN2, "KodEAN2");
    Find(EanBC1, "EanBC1");
    Find(EanBC2, "EanBC2");
    Find(QRLp1, "QRLp1");
    Find(QRLabel3, "QRLabel3");
    Find(QRLp2, "QRLp2");
    EntryPlace1 = KodEAN1->Size();
    EntryPlace2 = KodEAN2->Size();

    // The preview hook is bound here: the form reader knows the report's
    // events that print, not this one.
    RaportQR->OnPreview = [this](TQRPrinter* sender) { RaportQRPreview(sender); };
}

void TQRWin::RaportQRPreview(TQRPrinter* sender)
{
    // A new window for every preview, owned by the application; it frees
    // itself when it closes.
    PodgladForm = NewComponent<TPodgladForm>(Application);
    PodgladForm->PreviewReport = RaportQR;
    PodgladForm->QRPreview->SetQRPrinter(sender);
    PodgladForm->SetCaption("Lista kodów EAN");
    PodgladForm->Show();
}

void TQRWin::RaportQRBeforePrint(TObject*, bool& printReport)
{
    LeftItem = 1;
    RightItem = 1;
    PageStartItem = 1;
    EndItem = ListRowCount() + 1;
    FirstPagePending = true;
    printReport = LeftItem < EndItem;
}

void TQRWin::PageHeaderBand1BeforePrint(TObject*, bool& printBand)
{
    printBand = true;
}

void TQRWin::RaportQRNeedData(TObject*, bool& moreData)
{
    if (LeftItem == PageStartItem) {
        // The rows of the new page, in tenths of a millimetre.
        double h = PageHeaderBand1->Size().Height() + ColumnHeaderBand1->Size().Height() + TitleBand1->Size().Height() +
                   PageFooterBand1->Size().Height();
        if (!FirstPagePending)
            h -= TitleBand1->Size().Height();
        const TQRPage& page = RaportQR->Page();
        const double a = page.Length() - (page.TopMargin() + page.BottomMargin()) - h;
        const double r = std::max(1.0, std::nearbyint(DB1->Size().Height()));
        const int n = int(std::clamp(std::floor(a / r), 0.0, kMostRowsPerPage));
        LeftItem = RightItem;
        RightItem = LeftItem + n;
        PageStartItem = LeftItem + n;
        FirstPagePending = false;
    }
    FillColumn(LeftItem, QRLp1, KodEAN1, EanBC1, EntryPlace1);
    FillColumn(RightItem, QRLp2, KodEAN2, EanBC2, EntryPlace2);
    ++LeftItem;
    ++RightItem;
    moreData = LeftItem < EndItem;
}

void TQRWin::FillColumn(int item, TQRLabel* number, TQRLabel* entry, TQRBarcode* symbol, const TQRPrintableSize& laidOut)
{
    // Beside a symbol that prints, the entry has the room up to the symbol's
    // box, as high as the symbol, and an entry wider than that breaks at its
    // blanks into lines below each other; the symbol, drawn after it, would
    // otherwise cover its end. Without the symbol it stands on one line.
    TQRPrintableSize place = laidOut;
    if (symbol->Enabled()) {
        place.Width = symbol->Size().Left - laidOut.Left;
        place.Height = symbol->Size().Top + symbol->Size().Height - laidOut.Top;
    }
    entry->SetAutoSize(!symbol->Enabled());
    entry->SetSize(place);

    const bool shown = item >= 1 && item < EndItem - 1 && MainWin && MainWin->ListaKodow;
    static const std::string kNone;
    const std::string& e = shown ? MainWin->ListaKodow->Cells(0, item) : kNone;
    entry->SetCaption(e);
    number->SetCaption(e.empty() ? std::string() : std::to_string(item) + ".");
    // The symbol's text is single-byte, and so are the two tests on it.
    const std::string text = Utf8ToCp1250(e);
    symbol->SetBarCodeType(SymbolTypeOfEntry(text));
    symbol->SetText(CodeDigits(text));
}
