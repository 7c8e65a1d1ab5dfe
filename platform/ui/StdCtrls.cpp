/*
 * Implements the standard controls as thin shells around Qt widgets. Each constructor creates its
 * widget and hands it to the base class, and a small accessor casts Widget() back to that type.
 * Properties are mostly kept in the widget itself; where the control holds its own copy, the
 * setter updates both. User actions travel the other way: a Qt signal enters a lambda, which runs
 * the control's Click or OnChange inside RunGuarded. RegisterStdControls makes the classes known
 * to the form reader, in an order where parents and the properties others depend on come first.
 */
#include "StdCtrls.h"

#include "Application.h"
#include "Form.h"
#include "Registration.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <climits>
#include <functional>

namespace {
// Texts are UTF-8 in std::string on the control side; fromStdString decodes them as such.
QString Q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

// ---- TLabel ---------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel) // the widget is owned by the control
{
    // Without this QLabel guesses the format, and a caption such as <b>x</b> would be shown as
    // markup instead of as written.
    label()->setTextFormat(Qt::PlainText);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The cast holds because the constructor passed a QLabel to the base class; the other accessors
// rely on the same rule.
QLabel* TLabel::label() const { return static_cast<QLabel*>(Widget()); }

void TLabel::CaptionChanged()
{
    label()->setText(Q(Caption()));
    Fit();
}

// Shrinks or grows the label to its text. A wrapping label keeps its size, since its width is what
// decides where the lines break.
void TLabel::Fit()
{
    if (autoSize_ && !wordWrap_)
        label()->resize(label()->sizeHint());
}

void TLabel::SetAutoSize(bool v)
{
    // Switching on refits at once; switching off leaves the label at the size it has.
    autoSize_ = v;
    Fit();
}

void TLabel::SetAlignment(TAlignment a)
{
    alignment_ = a;
    // Only the horizontal part varies; the text stays at the top edge whatever the alignment.
    const Qt::Alignment h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    label()->setAlignment(h | Qt::AlignTop);
}

void TLabel::SetTransparent(bool v)
{
    transparent_ = v;
    // With the fill off, whatever lies behind the label shows through around the text.
    label()->setAutoFillBackground(!v);
}

void TLabel::SetWordWrap(bool v)
{
    wordWrap_ = v;
    label()->setWordWrap(v);
}

// ---- TEdit ----------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new QLineEdit) // the widget is owned by the control
{
    SetTabStop(true);
    SetColor(clWindow);
    // textEdited comes from the user's editing and not from setText, so SetText does not run
    // OnChange. The handler is looked up at each edit and may be assigned or cleared later.
    QObject::connect(LineEdit(), &QLineEdit::textEdited, [this] {
        if (OnChange)
            RunGuarded([this] { OnChange(this); });
    });
}

QLineEdit* TEdit::LineEdit() const { return static_cast<QLineEdit*>(Widget()); }
std::string TEdit::Text() const { return LineEdit()->text().toStdString(); }
void TEdit::SetText(const std::string& text) { LineEdit()->setText(Q(text)); }
bool TEdit::ReadOnly() const { return LineEdit()->isReadOnly(); }
void TEdit::SetReadOnly(bool v) { LineEdit()->setReadOnly(v); }
int TEdit::MaxLength() const { return LineEdit()->maxLength(); }
// Zero or less means no particular limit and is stored as 32767, QLineEdit's own default;
// MaxLength then reports 32767, not the 0 that was set.
void TEdit::SetMaxLength(int n) { LineEdit()->setMaxLength(n > 0 ? n : 32767); }

// ---- TMaskEdit ------------------------------------------------------------

TMaskEdit::TMaskEdit(TComponent* owner) : TEdit(owner) {}

// Translates the mask into Qt's notation and records in positions_ what each place holds: '9' for
// a digit place, otherwise the literal character. For "99/99;1;_" positions_ becomes "99/99" and
// Qt gets "00/00;_". An empty body leaves positions_ empty, which Text and SetText take to mean a
// plain edit.
void TMaskEdit::SetEditMask(const std::string& mask)
{
    editMask_ = mask;
    // "body;keep-literals;blank"
    const std::size_t first = mask.find(';');
    // Without a semicolon first is npos, and substr then returns the whole mask.
    const std::string body = mask.substr(0, first);
    // The underscore stands unless a third field gives another character; a mask that ends right
    // after its second semicolon keeps it too.
    blank_ = '_';
    if (first != std::string::npos) {
        const std::size_t second = mask.find(';', first + 1);
        if (second != std::string::npos && second + 1 < mask.size())
            blank_ = mask[second + 1];
    }
    positions_.clear();
    QString qtMask;
    for (char c : body) {
        // Qt's own '9' demands a digit, so it is replaced by '0', which lets the place stay blank.
        if (c == '9') {
            positions_ += '9';
            qtMask += QLatin1Char('0'); // a digit or a blank
        } else {
            positions_ += c;
            // These characters mean something in a Qt mask. The backslash makes them literal, so
            // an 'A' in the body shows as an A instead of asking for a letter.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\;").contains(QLatin1Char(c)))
                qtMask += QLatin1Char('\\');
            qtMask += QLatin1Char(c);
        }
    }
    // In Qt's notation the character after the semicolon is the one shown in blank places.
    qtMask += QLatin1Char(';');
    qtMask += QLatin1Char(blank_);
    LineEdit()->setInputMask(qtMask);
}

// Returns one character for each mask position, with a space for each blank, so callers can rely
// on fixed offsets. With mask 99/99 and "1_/2_" on screen the result is "1 /2 ".
std::string TMaskEdit::Text() const
{
    if (positions_.empty())
        return TEdit::Text();
    // displayText keeps the blanks in place. QLineEdit::text() drops them under a mask, and every
    // later digit would move to the left.
    const QString shown = LineEdit()->displayText();
    std::string text(positions_.size(), ' ');
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        // Literals come from the mask, not from the screen.
        if (positions_[i] != '9') {
            text[i] = positions_[i];
            continue;
        }
        const QChar c = qsizetype(i) < shown.size() ? shown[qsizetype(i)] : QChar(' ');
        text[i] = c.isDigit() ? char(c.unicode()) : ' ';
    }
    return text;
}

// The text is read by mask position, literals included: under 99/99 the text "12/3" becomes
// "12/3_". Characters standing at literal places are skipped without comparison, and anything but
// 0 to 9 at a digit place becomes a blank.
void TMaskEdit::SetText(const std::string& text)
{
    if (positions_.empty()) {
        TEdit::SetText(text);
        return;
    }
    // Position by position from the left; a text that ends early leaves the
    // rest blank.
    QString shown;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        if (positions_[i] != '9') {
            shown += QLatin1Char(positions_[i]);
            continue;
        }
        // A blank position is given as the mask's blank character: the
        // toolkit would otherwise pull the next digit into it.
        const char c = i < text.size() ? text[i] : ' ';
        shown += (c >= '0' && c <= '9') ? QLatin1Char(c) : QLatin1Char(blank_);
    }
    LineEdit()->setText(shown);
}

// ---- TBitBtn --------------------------------------------------------------

namespace {

// Chooses the icon by name, or by kind when no name is given. The desktop theme's icon is
// preferred, with the style's standard one as fallback, so a missing theme still gives a picture.
QIcon GlyphIcon(const std::string& name, TBitBtnKind kind)
{
    struct Entry {
        const char* name;
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    static const Entry entries[] = {
        {"save", "document-save", QStyle::SP_DialogSaveButton},
        {"print", "document-print", QStyle::SP_FileDialogDetailedView},
        {"preview", "document-print-preview", QStyle::SP_FileDialogContentsView},
        {"new", "document-new", QStyle::SP_FileIcon},
        {"run", "system-run", QStyle::SP_MediaPlay},
        {"exit", "application-exit", QStyle::SP_DialogCloseButton},
        {"add", "list-add", QStyle::SP_FileDialogNewFolder},
        {"help", "help-browser", QStyle::SP_DialogHelpButton},
        {"cancel", "dialog-cancel", QStyle::SP_DialogCancelButton},
        {"ok", "dialog-ok", QStyle::SP_DialogOkButton},
        {"prior", "go-previous", QStyle::SP_ArrowLeft},
        {"next", "go-next", QStyle::SP_ArrowRight},
        {"zoomin", "zoom-in", QStyle::SP_ArrowUp},
        {"zoomout", "zoom-out", QStyle::SP_ArrowDown},
    };
    std::string wanted = name;
    // An explicit glyph wins over the kind: a bkOK button with glyph "save" shows the save icon.
    if (wanted.empty()) {
        switch (kind) {
        case bkHelp: wanted = "help"; break;
        case bkOK:
        case bkYes: wanted = "ok"; break;
        case bkCancel:
        case bkNo:
        case bkAbort: wanted = "cancel"; break;
        case bkClose: wanted = "exit"; break;
        // The remaining kinds, bkCustom and bkRetry among them, have no icon of their own.
        default: return {};
        }
    }
    for (const Entry& e : entries)
        if (wanted == e.name)
            return QIcon::fromTheme(QString::fromLatin1(e.theme), QApplication::style()->standardIcon(e.fallback));
    // A name that is not in the table gives an empty icon, and the label is then laid out as
    // caption alone.
    return {};
}

// A push button that Enter (Return or the keypad's Enter) presses while it
// has the focus, as Space does; a held key presses it once. Without the
// focus on a button, Enter is left to the form (its default button).
// It lays out its glyph and caption itself, on the side the button's layout
// gives, with a gap between them, so that neither runs into the other.
class BitBtnWidget : public QPushButton {
public:
    // Written directly by TBitBtn::SetLayout, which must ask for a repaint itself because a plain
    // field triggers none.
    TButtonLayout layout = blGlyphLeft;

    // Builds a fresh style option and uses the same layout routine as paintEvent, so the places
    // reported match those painted.
    TBitBtn::LabelPlaces Places() const
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        return Places(option);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Draws just the button's body. Drawing the whole push button would let the style add its
        // own label beneath ours.
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        const TBitBtn::LabelPlaces at = Places(option);
        if (!at.glyph.isEmpty()) {
            QIcon::Mode mode = (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
            if (mode == QIcon::Normal && (option.state & QStyle::State_HasFocus))
                mode = QIcon::Active;
            const QIcon::State state = (option.state & QStyle::State_On) ? QIcon::On : QIcon::Off;
            // Passing the device pixel ratio gets a pixmap with enough pixels for a scaled screen.
            const QPixmap pixmap = option.icon.pixmap(option.iconSize, devicePixelRatio(), mode, state);
            style()->drawItemPixmap(&painter, at.glyph, Qt::AlignCenter, pixmap);
        }
        // The style says whether the access key's underline is shown now; in both modes the '&'
        // itself stays out of the drawn text.
        const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                                              : Qt::TextHideMnemonic;
        painter.save();
        // A caption cut short by Places is still drawn in full and centred, so without the clip it
        // would run over the glyph. The save and restore around it keep the clip away from the
        // focus frame.
        painter.setClipRect(at.text);
        style()->drawItemText(&painter, at.text, Qt::AlignCenter | mnemonic, option.palette,
                              option.state & QStyle::State_Enabled, option.text, QPalette::ButtonText);
        painter.restore();
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies just the common part of the option, such as state and palette, as the two
            // option types are siblings; the rectangle is then replaced by the style's focus area.
            focus.QStyleOption::operator=(option);
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Shift does not count here, so Shift+Enter presses the button as well.
        if (!enter || (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
            QPushButton::keyPressEvent(event);
            return;
        }
        // Accepted before the repeat test: an auto-repeated Enter that was ignored would travel on
        // to the parent and could set off the default button.
        event->accept();
        if (!event->isAutoRepeat())
            click();
    }

private:
    // The glyph and the caption side by side (or one above the other), the
    // pair in the middle of the button's contents, the caption cut short
    // where both do not fit.
    TBitBtn::LabelPlaces Places(const QStyleOptionButton& option) const
    {
        // Example for the side-by-side case: contents 100 wide, glyph 16, caption 50. The pair
        // takes 16 + 4 + 50 = 70, so left is 15 and the caption starts at 35. With contents of 60
        // the caption is cut to 40 and left is 0.
        constexpr int gap = 4;
        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const QSize glyph = option.icon.isNull() ? QSize() : option.iconSize;
        const QSize text = option.text.isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, option.text);
        // The gap exists only between two things; a lone glyph or caption is centred without it.
        const int between = glyph.isEmpty() || text.isEmpty() ? 0 : gap;
        TBitBtn::LabelPlaces at;
        if (layout == blGlyphLeft || layout == blGlyphRight) {
            const int textWidth = std::max(0, std::min(text.width(), contents.width() - glyph.width() - between));
            const int left = contents.left() + (contents.width() - glyph.width() - between - textWidth) / 2;
            const int glyphTop = contents.top() + (contents.height() - glyph.height()) / 2;
            if (layout == blGlyphLeft) {
                at.glyph = QRect(QPoint(left, glyphTop), glyph);
                at.text = QRect(left + glyph.width() + between, contents.top(), textWidth, contents.height());
            } else {
                at.text = QRect(left, contents.top(), textWidth, contents.height());
                at.glyph = QRect(QPoint(left + textWidth + between, glyphTop), glyph);
            }
        } else {
            // The same sum along the height. Here the caption gets the full width of the contents,
            // and only its height is cut.
            const int textHeight = std::max(0, std::min(text.height(), contents.height() - glyph.height() - between));
            const int top = contents.top() + (contents.height() - glyph.height() - between - textHeight) / 2;
            const int glyphLeft = contents.left() + (contents.width() - glyph.width()) / 2;
            if (layout == blGlyphTop) {
                at.glyph = QRect(QPoint(glyphLeft, top), glyph);
                at.text = QRect(contents.left(), top + glyph.height() + between, contents.width(), textHeight);
            } else {
                at.text = QRect(contents.left(), top, contents.width(), textHeight);
                at.glyph = QRect(QPoint(glyphLeft, top + textHeight + between), glyph);
            }
        }
        // A pressed button shows its label moved as the style has it.
        if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
            const QPoint shift(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                               style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
            at.glyph.translate(shift);
            at.text.translate(shift);
        }
        return at;
    }
};

} // namespace

TBitBtn::TBitBtn(TComponent* owner) : TWinControl(owner, new BitBtnWidget) // the widget is owned by the control
{
    SetTabStop(true);
    // Otherwise, in a dialog, taking the focus would make this button the default one; that is
    // left to SetDefault.
    Button()->setAutoDefault(false);
    // clicked covers the mouse, Space and the click() call in keyPressEvent, so all of them end in
    // TBitBtn::Click.
    QObject::connect(Button(), &QPushButton::clicked, [this] { RunGuarded([this] { Click(); }); });
}

QPushButton* TBitBtn::Button() const { return static_cast<QPushButton*>(Widget()); }

void TBitBtn::CaptionChanged()
{
    Button()->setText(Q(Caption()));
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    kind_ = kind;
    // The icon depends on kind and glyph together, so both setters recompute it and may be called
    // in either order.
    UpdateIcon();
}

void TBitBtn::SetGlyph(const std::string& name)
{
    glyph_ = name;
    UpdateIcon();
}

void TBitBtn::SetLayout(TButtonLayout layout)
{
    layout_ = layout;
    static_cast<BitBtnWidget*>(Widget())->layout = layout;
    Widget()->update();
}

TBitBtn::LabelPlaces TBitBtn::Places() const
{
    return static_cast<const BitBtnWidget*>(Widget())->Places();
}

void TBitBtn::SetDefault(bool v)
{
    default_ = v;
    Button()->setDefault(v);
}

void TBitBtn::UpdateIcon()
{
    Button()->setIcon(GlyphIcon(glyph_, kind_));
}

void TBitBtn::Click()
{
    if (kind_ == bkHelp) {
        // A help button answers the press itself; its OnClick does not run.
        Application->HelpFromControl(this);
        return;
    }
    // The handler runs before modalResult_ is read, so it can still change the result that this
    // press gives.
    TWinControl::Click();
    int result = modalResult_;
    // An explicit ModalResult goes before the kind: a bkOK button with ModalResult set to mrCancel
    // yields mrCancel. Kinds not listed, bkClose among them, give no result by themselves.
    if (result == 0) {
        switch (kind_) {
        case bkOK: result = mrOk; break;
        case bkCancel: result = mrCancel; break;
        case bkYes: result = mrYes; break;
        case bkNo: result = mrNo; break;
        default: break;
        }
    }
    // Zero means no result, and the form's own value is then left untouched.
    if (result != 0)
        if (TForm* form = ParentForm(this))
            form->SetModalResult(result);
}

// ---- TRadioGroup ----------------------------------------------------------

namespace {

// One choice of a radio group. It takes a click anywhere on its area, not
// only on its dot and text; an arrow key moves the group's choice on (Right,
// Down) or back (Left, Up) through the items, round past either end; and the
// focus arriving on it leaves the group's single Tab stop where it belongs
// (the toolkit would move it to whichever button took the focus).
class GroupButton : public QRadioButton {
public:
    // move is called with -1 or 1 and entered after the focus arrives; the button knows nothing of
    // its index or group.
    GroupButton(const QString& text, QWidget* parent, std::function<void(int step)> move, std::function<void()> entered)
        : QRadioButton(text, parent), move_(std::move(move)), entered_(std::move(entered))
    {
    }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: move_(-1); break;
        case Qt::Key_Right:
        case Qt::Key_Down: move_(1); break;
        // Other keys go to the toolkit, and the return skips accept below so that its decision on
        // the event stands.
        default: QRadioButton::keyPressEvent(e); return;
        }
        e->accept();
    }
    void focusInEvent(QFocusEvent* e) override
    {
        // The toolkit's handling must come first: it shifts the Tab stop, and entered_ then puts
        // it back.
        QRadioButton::focusInEvent(e);
        entered_();
    }

private:
    std::function<void(int step)> move_;
    std::function<void()> entered_;
};

} // namespace

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner, new QGroupBox) // the widget is owned by the control
{
}

void TRadioGroup::CaptionChanged()
{
    static_cast<QGroupBox*>(Widget())->setTitle(Q(Caption()));
}

void TRadioGroup::SetItems(std::vector<std::string> items)
{
    items_ = std::move(items);
    Rebuild();
}

void TRadioGroup::SetColumns(int columns)
{
    // At least one column, because Arrange divides by this number.
    columns_ = std::max(1, columns);
    Arrange();
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return index >= 0 && index < int(buttons_.size()) ? buttons_[std::size_t(index)] : nullptr;
}

// An index outside the items, such as 3 with three items, counts as -1, no choice. Click runs at
// most once, on a real change, and not before loaded_ is set, so filling in a form does not run
// OnClick.
void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= int(items_.size()))
        index = -1;
    const bool changed = index != itemIndex_;
    itemIndex_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Keeps the toggled handler from running Click for this button; the call at the end does
        // that instead.
        const QSignalBlocker block(buttons_[i]);
        buttons_[i]->setChecked(int(i) == index);
    }
    UpdateTabStop();
    if (changed && loaded_)
        Click();
}

void TRadioGroup::UpdateTabStop()
{
    // The whole group is one stop of the Tab key, at the chosen item (at the
    // first while none is chosen); the others take the focus only by a click
    // or an arrow key.
    const std::size_t stop = itemIndex_ >= 0 ? std::size_t(itemIndex_) : 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Moves on from the button that got the key, which need not be the chosen one. Focus goes first
// and the check second: checking emits toggled, whose handler updates itemIndex_ and the Tab stop
// and runs Click, so OnClick finds the focus already on the new item.
void TRadioGroup::MoveChoice(std::size_t from, int step)
{
    const int count = int(buttons_.size());
    // The second addition is needed because % keeps the sign in C++: from 0 with step -1 and 3
    // buttons, -1 % 3 is -1, plus 3 is 2, the last button.
    QRadioButton* to = buttons_[std::size_t(((int(from) + step) % count + count) % count)];
    to->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    to->setChecked(true);
}

void TRadioGroup::Rebuild()
{
    // Deletion is put off because an OnClick handler may set new items while the old button's
    // signal is still running.
    for (QRadioButton* b : buttons_)
        b->deleteLater();
    buttons_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // The index is fixed in the lambdas. That holds since the buttons are made anew whenever
        // the items change.
        auto* b = new GroupButton(
            Q(items_[i]), Widget(), [this, i](int step) { MoveChoice(i, step); }, [this] { UpdateTabStop(); }); // owned by the group's widget
        QObject::connect(b, &QRadioButton::toggled, [this, i](bool on) {
            // A change of choice toggles two buttons, and only the one going on counts. The index
            // test also keeps Click from running when the code checks the button that itemIndex_
            // already names.
            if (on && int(i) != itemIndex_) {
                itemIndex_ = int(i);
                UpdateTabStop();
                RunGuarded([this] { Click(); });
            }
        });
        // A child added to a widget that is already visible stays hidden until it is shown.
        b->show();
        buttons_.push_back(b);
    }
    // The choice is kept by index, not by text, and is dropped without a Click when the new list
    // is too short.
    if (itemIndex_ >= int(items_.size()))
        itemIndex_ = -1;
    if (itemIndex_ >= 0)
        buttons_[std::size_t(itemIndex_)]->setChecked(true);
    UpdateTabStop();
    Arrange();
}

// Fills column by column. Five items in two columns give (5 + 1) / 2 = 3 rows: items 0 to 2 on the
// left, 3 and 4 on the right. With a group width of 216 each column is (216 - 16) / 2 = 100 wide,
// starting at 8 and 108.
void TRadioGroup::Arrange()
{
    // Without buttons there would be zero rows, and the row height below would divide by zero.
    if (buttons_.empty())
        return;
    // Leaves room for the group's title above the first row.
    const int top = Widget()->fontMetrics().height() + 4;
    const int rows = (int(buttons_.size()) + columns_ - 1) / columns_;
    // A group too small for its items still gives its buttons a positive size.
    const int width = std::max(1, (Width() - 16) / columns_);
    const int rowHeight = std::max(1, (Height() - top - 4) / rows);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int col = int(i) / rows;
        const int row = int(i) % rows;
        buttons_[i]->setGeometry(8 + col * width, top + row * rowHeight, width, rowHeight);
    }
}

// ---- TProgressBar ---------------------------------------------------------

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner, new QProgressBar) // the widget is owned by the control
{
    // The same range as the defaults registered for Min and Max.
    bar()->setRange(0, 100);
    bar()->setValue(0);
    bar()->setTextVisible(false);
}

QProgressBar* TProgressBar::bar() const { return static_cast<QProgressBar*>(Widget()); }
int TProgressBar::Min() const { return bar()->minimum(); }
int TProgressBar::Max() const { return bar()->maximum(); }

// Qt raises the maximum when the new minimum passes it, so the clamp in SetPosition gets ordered
// bounds. Qt may also reset the bar when its value falls outside the new range; ShowPosition
// therefore writes the value at once instead of waiting for the next frame.
void TProgressBar::SetMin(int v)
{
    bar()->setMinimum(v);
    SetPosition(position_);
    ShowPosition();
}

void TProgressBar::SetMax(int v)
{
    bar()->setMaximum(v);
    SetPosition(position_);
    ShowPosition();
}

// position_ changes at once while the bar may lag behind. With calls at 0, 5 and 10 ms after a
// pause, the first is shown directly, the second posts an update and the third only stores its
// value; the posted update then shows the third, so the last position is not lost.
void TProgressBar::SetPosition(int v)
{
    position_ = std::clamp(v, Min(), Max());
    // The toolkit's bar works out its label and may paint on every change:
    // far more than a run that steps once per code can afford.
    constexpr auto kFrame = std::chrono::milliseconds(16);
    if (std::chrono::steady_clock::now() - shown_ >= kFrame) {
        ShowPosition();
    } else if (!showPosted_) {
        showPosted_ = true;
        // Runs with the next messages, unless the widget has gone by then.
        QMetaObject::invokeMethod(bar(), [bar = bar()] {
            if (auto* control = dynamic_cast<TProgressBar*>(TControl::FromWidget(bar)); control && control->bar() == bar)
                control->ShowPosition();
        }, Qt::QueuedConnection);
    }
}

void TProgressBar::StepBy(int delta)
{
    // Added as long long, since an int sum could overflow: 2147483000 + 1000 is cut to INT_MAX
    // here and to Max in SetPosition.
    SetPosition(int(std::clamp<long long>(1LL * position_ + delta, INT_MIN, INT_MAX)));
}

// Reads position_ at the time it runs, so one call covers all changes since the last. Clearing the
// flag lets the next early change post again.
void TProgressBar::ShowPosition()
{
    showPosted_ = false;
    shown_ = std::chrono::steady_clock::now();
    bar()->setValue(position_);
}

// ---- TCheckBox ------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, new QCheckBox) // the widget is owned by the control
{
    SetTabStop(true);
    // clicked, unlike toggled, is not emitted by setChecked, so SetChecked from code does not run
    // OnClick.
    QObject::connect(box(), &QCheckBox::clicked, [this] { RunGuarded([this] { Click(); }); });
}

QCheckBox* TCheckBox::box() const { return static_cast<QCheckBox*>(Widget()); }
bool TCheckBox::Checked() const { return box()->isChecked(); }
void TCheckBox::SetChecked(bool v) { box()->setChecked(v); }
void TCheckBox::CaptionChanged() { box()->setText(Q(Caption())); }

// ---- TPanel ---------------------------------------------------------------

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {}

// ---- registration ---------------------------------------------------------

void RegisterStdControls()
{
    // The parents named here, TControl, TWinControl and TCustomControl, are registered earlier by
    // RegisterPlatformClasses.
    RegisterFormClass<TLabel>("TLabel", "TControl", [](PropertyBuilder<TLabel>& b) {
        b.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, {"taLeftJustify", "taRightJustify", "taCenter"}, taLeftJustify);
        b.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true);
        b.Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false);
        b.Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
    });
    RegisterFormClass<TEdit>("TEdit", "TWinControl", [](PropertyBuilder<TEdit>& b) {
        b.Integer("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength);
        b.Boolean("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, false);
        b.Custom("Text", [](TEdit& e, const FormValue& v, const ReadContext&) { e.SetText(v.AsString()); },
                 [](const TEdit& e) { return std::optional<FormValue>(FormValue::Str(e.Text())); });
    });
    // Stands after TEdit, which it names as parent and whose Text property it takes over.
    RegisterFormClass<TMaskEdit>("TMaskEdit", "TEdit", [](PropertyBuilder<TMaskEdit>& b) {
        // The mask goes before the text (the edit's Text comes first in the
        // table, so it is set once more here when both are written).
        b.Custom("EditMask", [](TMaskEdit& e, const FormValue& v, const ReadContext&) {
                     // The text is saved first because setting a Qt mask reworks what the edit
                     // holds; SetText then lays the saved characters out by mask position.
                     const std::string text = e.Text();
                     e.SetEditMask(v.AsString());
                     e.SetText(text);
                 },
                 [](const TMaskEdit& e) { return std::optional<FormValue>(FormValue::Str(e.EditMask())); });
    });
    RegisterFormClass<TBitBtn>("TBitBtn", "TWinControl", [](PropertyBuilder<TBitBtn>& b) {
        b.Boolean("Cancel", &TBitBtn::Cancel, &TBitBtn::SetCancel, false);
        b.Boolean("Default", &TBitBtn::Default, &TBitBtn::SetDefault, false);
        b.String("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph, std::string());
        b.Enum("Kind", &TBitBtn::Kind, &TBitBtn::SetKind,
               {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll"},
               bkCustom);
        b.Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}, blGlyphLeft);
        b.Integer("ModalResult", &TBitBtn::ModalResult, &TBitBtn::SetModalResult, 0);
    });
    RegisterFormClass<TRadioGroup>("TRadioGroup", "TWinControl", [](PropertyBuilder<TRadioGroup>& b) {
        b.Integer("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, 1);
        b.Custom("Items", [](TRadioGroup& g, const FormValue& v, const ReadContext&) { g.SetItems(v.items); },
                 [](const TRadioGroup& g) { return std::optional<FormValue>(FormValue::ListOf(g.Items())); });
        // Listed after Items because SetItemIndex turns an index into -1 while the item is not
        // there yet.
        b.Integer("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex, -1);
    });
    RegisterFormClass<TProgressBar>("TProgressBar", "TWinControl", [](PropertyBuilder<TProgressBar>& b) {
        b.Integer("Min", &TProgressBar::Min, &TProgressBar::SetMin, 0);
        b.Integer("Max", &TProgressBar::Max, &TProgressBar::SetMax, 100);
        // Listed after Min and Max because SetPosition clamps: a Position of 500 set while Max is
        // still 100 would end as 100, even if Max became 1000 later.
        b.Integer("Position", &TProgressBar::Position, &TProgressBar::SetPosition, 0);
    });
    RegisterFormClass<TCheckBox>("TCheckBox", "TWinControl", [](PropertyBuilder<TCheckBox>& b) {
        b.Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false);
    });
    RegisterFormClass<TPanel>("TPanel", "TCustomControl", nullptr);
}
