#pragma once
#include "Control.h"

#include <QRect>

#include <chrono>
#include <string>
#include <vector>

class QLineEdit;
class QLabel;
class QPushButton;
class QGroupBox;
class QRadioButton;
class QProgressBar;
class QCheckBox;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

protected:
    void CaptionChanged() override;
    void FontApplied() override { Fit(); }

private:
    QLabel* label() const;
    void Fit();
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    TAlignment alignment_ = taLeftJustify;
};

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    bool ReadOnly() const;
    void SetReadOnly(bool v);
    int MaxLength() const;
    void SetMaxLength(int n);
    QLineEdit* LineEdit() const;
    TNotifyEvent OnChange;
};

// An edit with a mask such as "999 999999999;1;_": each 9 takes a digit or
// stays blank, other characters before the first ';' are fixed literals, the
// ";1" keeps the literals in the text and "_" shows a blank position.
// Reading the text gives every position, a blank as a space; setting a text
// fills the positions from the left.
class TMaskEdit : public TEdit {
public:
    explicit TMaskEdit(TComponent* owner);
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& mask);
    std::string Text() const override;
    void SetText(const std::string& text) override;

private:
    std::string editMask_;
    std::string positions_; // one char per position: '9' editable digit, else the literal
    char blank_ = '_';
};

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
using enum TBitBtnKind;
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TButtonLayout;

// A push button with a small picture beside its caption. A help button
// answers a press itself by opening help at the context found from it up.
class TBitBtn : public TWinControl {
public:
    explicit TBitBtn(TComponent* owner);
    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind kind);
    // A picture by name: "save", "print", "new", "run", "exit", "add", "help",
    // "cancel", "prior", "next", "zoomin", "zoomout", "ok", "preview".
    const std::string& Glyph() const { return glyph_; }
    void SetGlyph(const std::string& name);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    QPushButton* Button() const;
    void Click() override;

    // Where the button draws its glyph and its caption, in its own pixels
    // (an empty glyph place without a glyph).
    struct LabelPlaces {
        QRect glyph;
        QRect text;
    };
    LabelPlaces Places() const;

protected:
    void CaptionChanged() override;

private:
    void UpdateIcon();
    TBitBtnKind kind_ = bkCustom;
    TButtonLayout layout_ = blGlyphLeft;
    std::string glyph_;
    int modalResult_ = 0;
    bool default_ = false;
    bool cancel_ = false;
};

class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* owner);
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;
    void Loaded() override { loaded_ = true; }

protected:
    void CaptionChanged() override;

private:
    void Rebuild();
    void Arrange();
    void UpdateTabStop();
    void MoveChoice(std::size_t from, int step);
    std::vector<std::string> items_;
    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
    int itemIndex_ = -1;
    bool loaded_ = false;
};

// A step keeps the position at once and shows it on the widget at most once
// a frame; a position not yet shown is shown as soon as messages run.
class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);
    int Min() const;
    void SetMin(int v);
    int Max() const;
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    void StepBy(int delta);

private:
    QProgressBar* bar() const;
    // The kept position onto the widget.
    void ShowPosition();
    int position_ = 0;
    bool showPosted_ = false;
    std::chrono::steady_clock::time_point shown_{};
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const;
    void SetChecked(bool v);

protected:
    void CaptionChanged() override;

private:
    QCheckBox* box() const;
};

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);
};

void RegisterStdControls();
