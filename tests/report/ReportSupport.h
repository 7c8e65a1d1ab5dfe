#pragma once
// A small report built in code: a page header, a title, a column header, a
// detail band with one label and a page footer, on A4 paper with 10 mm
// margins; and what a built page shows, read back from its display list.
#include "platform/graphics/RecordingDevice.h"
#include "platform/graphics/Screen.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRLabels.h"
#include "platform/report/QRPrinter.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Form.h"

#include <memory>
#include <string>
#include <vector>

struct SmallReport {
    SmallReport();
    ~SmallReport();

    // A band of the type, its height in tenths of a millimetre, with one
    // label whose caption is text.
    TQRBand* AddBand(TQRBandType type, double height, const std::string& text, TQRLabel** label = nullptr);
    // Feeds `rows` detail rows, their labels reading "row 1", "row 2", ...
    void FeedRows(int rows);

    std::unique_ptr<TForm> form;
    TQuickRep* report = nullptr;
    TQRBand* pageHeader = nullptr;
    TQRBand* title = nullptr;
    TQRBand* columnHeader = nullptr;
    TQRBand* detail = nullptr;
    TQRBand* pageFooter = nullptr;
    TQRLabel* detailLabel = nullptr;
    int fed = 0;
};

// A text of a page: its cell's top-left corner and the text.
struct PageText {
    int x = 0;
    int y = 0;
    std::string text;
};
std::vector<PageText> TextsOf(const TQRPrinter& printer, int page);
std::vector<std::string> TextStrings(const TQRPrinter& printer, int page);
std::vector<RecordingDevice::Operation> OperationsOf(const TQRPrinter& printer, int page);
