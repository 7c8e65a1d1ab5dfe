#pragma once
// The report form: the report of the code list, two columns of entries with
// their running numbers and, optionally, their barcode symbols. The form is
// never shown; it only holds the report and fills it from the main window's
// list while the pages are built.
#include "barcode/barqr3.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRLabels.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Form.h"

class TQRWin : public TForm {
public:
    explicit TQRWin(TComponent* owner);

    // Components, as the form resource creates them.
    TQuickRep* RaportQR = nullptr;
    TQRBand* TitleBand1 = nullptr;
    TQRBand* ColumnHeaderBand1 = nullptr;
    TQRBand* DB1 = nullptr;
    TQRBand* PageHeaderBand1 = nullptr;
    TQRBand* PageFooterBand1 = nullptr;
    TQRSysData* QRSysData1 = nullptr;
    TQRLabel* QRLabel1 = nullptr;
    TQRSysData* QRSysData2 = nullptr;
    TQRLabel* KodEAN1 = nullptr;
    TQRLabel* QRLabel2 = nullptr;
    TQRLabel* KodEAN2 = nullptr;
    TQRBarcode* EanBC1 = nullptr;
    TQRBarcode* EanBC2 = nullptr;
    TQRLabel* QRLp1 = nullptr;
    TQRLabel* QRLabel3 = nullptr;
    TQRLabel* QRLp2 = nullptr;

    // Handlers.
    void RaportQRPreview(TQRPrinter* sender);
    void PageHeaderBand1BeforePrint(TObject* sender, bool& printBand);
    void RaportQRBeforePrint(TObject* sender, bool& printReport);
    void RaportQRNeedData(TObject* sender, bool& moreData);

private:
    // Fills one column of the detail row with list item `item`.
    void FillColumn(int item, TQRLabel* number, TQRLabel* entry, TQRBarcode* symbol, const TQRPrintableSize& laidOut);

    // The list items (grid rows) of the left and right column of the row
    // being filled.
    int LeftItem = 0;
    int RightItem = 0;
    // The list's row count plus one, taken at the start of each run.
    int EndItem = 0;
    // The left item at which the next page begins.
    int PageStartItem = 0;
    // The layout of the first page, the one with the title, is still to come.
    bool FirstPagePending = false;
    // The places of the two entry labels as the resource lays them out.
    TQRPrintableSize EntryPlace1;
    TQRPrintableSize EntryPlace2;
};

extern TQRWin* QRWin;
