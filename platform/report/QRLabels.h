#pragma once
// The text controls of a report: a label with a caption and the system-data
// field (the date, the page number).
#include "Printable.h"
#include "platform/ui/StdCtrls.h"

#include <string>

// What the labels share: alignment, sizing to the text, word wrap and an
// opaque or transparent background; printed in the control's font and colour.
class TQRCustomLabel : public TQRPrintable {
public:
    explicit TQRCustomLabel(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    // A transparent label leaves its background as the page has it.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }

    // Prints PrintText() in the control's rectangle of the page. A label of
    // fixed size with word wrap breaks its text at the blanks into lines as
    // wide as the label; a line wider than the label (a single word, or a
    // text without word wrap) widens it away from the edge its alignment
    // holds; lines below the label's height are cut off.
    void Print(int OfsX, int OfsY) override;

protected:
    // The text as it prints now.
    virtual std::string PrintText() const = 0;

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
};

class TQRLabel : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;

protected:
    std::string PrintText() const override { return Caption(); }
};

enum class TQRSysDataType { qrsDate, qrsPageNumber };
using enum TQRSysDataType;

// System data: its Text followed by the value of the moment it prints.
class TQRSysData : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;

    TQRSysDataType Data() const { return data_; }
    void SetData(TQRSysDataType data) { data_ = data; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

protected:
    std::string PrintText() const override;

private:
    TQRSysDataType data_ = qrsDate;
    std::string text_;
};

// The platform's short date form of today's date (Polish: 19.12.2026).
std::string ShortDateText();
